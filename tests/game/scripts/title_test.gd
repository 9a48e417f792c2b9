# The title screen: build, animations and sounds, the pulsing buttons, links, Start, Back.

#! run
# The first frame of the title screen.
frames 304
scene
#> {"scene": "PreMenu"}
log
#> {"log": {"$has": ["Size of screen : 640.000000, 960.000000", "INNNER LAYER SCALE : 1.000000", "Got here"]}}
sounds
#> {"sounds": {"$has": [{"op": "effect", "file": "move.mp3"}, {"op": "volume", "value": 1}, {"op": "music", "file": "music.mp3", "loop": true}]}}
find frame=logo.png
#> {"nodes": [{"type": "Sprite", "pos": [320, 1200]}]}
find type=MenuItem
#> {"nodes": [{"class": "MenuItemSpriteScale", "frame": "bt_Music.png", "pos": [518, 160]}, {"class": "MenuItemSpriteScale", "file": "bt_Quillmoss.png", "pos": [122, 160]}, {"class": "MenuItemSpriteScale", "file": "RateUs.png", "pos": [320, 160], "scale": [1, 1]}, {"class": {"$absent": true}, "frame": "bt_start.png", "pos": [320, -280]}]}
# The second slide-in sound comes 0.3 seconds later, as Start begins to rise.
wait 0.25
sounds
#> {"sounds": []}
find frame=bt_start.png,type=MenuItem
#> {"nodes": [{"pos": [320, -280]}]}
wait 0.1
sounds
#> {"sounds": [{"op": "effect", "file": "move.mp3"}]}
wait 0.6
find frame=logo.png
#> {"nodes": [{"pos": [320, 800], "actions": 0}]}
find frame=bt_start.png,type=MenuItem
#> {"nodes": [{"pos": [320, 420], "actions": 0}]}

# Held, the button grows by 0.02 a frame up to base + 0.2; dragged off it shrinks; back on it
# grows again; released off the button nothing happens.
ddown 518 160
frames 5
find class=MenuItemSpriteScale,frame=bt_Music.png
#> {"nodes": [{"scale": [1.1, 1.1], "selected": true}]}
frames 10
find class=MenuItemSpriteScale,frame=bt_Music.png
#> {"nodes": [{"scale": [1.2, 1.2]}]}
dmove 518 400
frames 3
find class=MenuItemSpriteScale,frame=bt_Music.png
#> {"nodes": [{"scale": [1.14, 1.14], "selected": false}]}
dmove 518 160
frames 2
find class=MenuItemSpriteScale,frame=bt_Music.png
#> {"nodes": [{"scale": [1.18, 1.18], "selected": true}]}
dmove 518 400
dup 518 400
frames 15
find class=MenuItemSpriteScale,frame=bt_Music.png
#> {"nodes": [{"scale": [1, 1]}]}
sounds
#> {"sounds": []}
settings
#> {"settings": {"mute_music": false}}

# Music off: button sound, the music stops, the picture changes; and on again.
dtap 518 160
frames 1
sounds
#> {"sounds": [{"op": "effect", "file": "button.mp3"}, {"op": "music-stop"}], "music": {"playing": false}}
find class=MenuItemSpriteScale,frame=bt_Music_off.png
#> {"nodes": [{"pos": [518, 160]}]}
dtap 518 160
frames 1
sounds
#> {"sounds": [{"op": "effect", "file": "button.mp3"}, {"op": "music", "file": "music.mp3", "loop": true}], "music": {"playing": true}}
find class=MenuItemSpriteScale,frame=bt_Music.png
#> {"nodes": {"$len": 1}}

# The two store links.
dtap 122 160
frames 1
links
#> {"links": ["@MAKER_URL@"]}
sounds
#> {"sounds": []}
dtap 320 160
frames 1
links
#> {"links": ["@STORE_URL@"]}
sounds
#> {"sounds": [{"op": "effect", "file": "click.mp3"}]}
scene
#> {"scene": "PreMenu"}

# Back ends the program.
back
frames 1
#end> {"ended": true}

#! run
# Start reacts while it is still rising.
wait 5.1
wait 0.7
find frame=bt_start.png,type=MenuItem
#> {"nodes": [{"actions": 1}]}
tapnode frame=bt_start.png
frames 1
scene
#> {"scene": "LayerType", "stack": ["LayerType"]}
sounds
#> {"sounds": {"$has": [{"op": "effect", "file": "button.mp3"}]}}

#! run --size 720x1280
# A tall window: the rate button's scale is innerLayer's, and it grows from there.
wait 5.1
find file=RateUs.png,type=MenuItem
#> {"nodes": [{"scale": [1.125, 1.125], "world": [360, 180]}]}
ddown 320 71.11
frames 12
find file=RateUs.png,type=MenuItem
#> {"nodes": [{"scale": [1.325, 1.325]}]}
dup 320 71.11
frames 12
find file=RateUs.png,type=MenuItem
#> {"nodes": [{"scale": [1.125, 1.125]}]}
links
#> {"links": ["@STORE_URL@"]}
