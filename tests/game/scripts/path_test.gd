# The path choice: slide-in, sounds, the stored path, Back; then the mold chooser's choice.

#! run
wait 5.1
tapnode frame=bt_start.png
frames 1
scene
#> {"scene": "LayerType"}
log
#> {"log": {"$has": ["INNNER LAYER SCALE : 1.000000", "Got here"]}}
sounds
#> {"sounds": {"$has": [{"op": "effect", "file": "button.mp3"}, {"op": "effect", "file": "move.mp3"}, {"op": "volume", "value": 1}]}}
find type=MenuItem
#> {"nodes": [{"frame": "bt_instantjuice.png", "tag": 1, "pos": [-480, 665]}, {"frame": "bt_fromscratch.png", "tag": 2, "pos": [1120, 335]}]}
wait 0.35
sounds
#> {"sounds": [{"op": "effect", "file": "move.mp3"}, {"op": "effect", "file": "move.mp3"}]}
wait 0.5
find type=MenuItem
#> {"nodes": [{"pos": [320, 665], "actions": 0}, {"pos": [320, 335], "actions": 0}]}
# Back returns to the title screen, whose music keeps playing.
back
frames 1
scene
#> {"scene": "PreMenu", "stack": ["PreMenu"]}
sounds
#> {"sounds": {"$lacks": {"op": "music"}}, "music": {"playing": true}}
# Instant juice, tapped while it is still sliding in.
tapnode frame=bt_start.png
frames 1
wait 0.7
tapnode frame=bt_instantjuice.png
frames 1
scene
#> {"scene": "LayerShape"}
settings
#> {"settings": {"gameType": 1}}
sounds
#> {"sounds": {"$has": [{"op": "effect", "file": "button.mp3"}]}}

# The mold chooser: six molds in a grid, the caption 40 points below the window's top.
find name=scrollLayer
#> {"nodes": [{"pos": [0, 0]}]}
find type=Sprite,tag=1
#> {"nodes": [{"frame": "g1-s.png", "pos": [165, 770]}]}
find type=Sprite,tag=6
#> {"nodes": [{"frame": "g6-s.png", "pos": [475, 150]}]}
find type=Label
#> {"nodes": [{"text": "Choose your mold!", "pos": [320, 920], "color": [255, 255, 255]}]}
# A held mold grows to 1.2 with a star burst; a drag of more than 20 points chooses nothing.
ddown 165 460
frames 8
find type=Sprite,tag=3
#> {"nodes": [{"scale": [1.2, 1.2]}]}
find type=ParticleSystem
#> {"nodes": {"$len": 1}}
dmove 165 490
frames 8
find type=Sprite,tag=3
#> {"nodes": [{"scale": [1, 1]}]}
dup 165 460
frames 1
settings
#> {"settings": {"shape": {"$absent": true}}}
# A tap between the molds chooses nothing; one that starts just outside a mold and ends on it,
# within 20 points, chooses that mold. (The package's mold pictures are 240 points square, so
# mold 3 spans x 45 to 285.)
dtap 320 300
frames 1
settings
#> {"settings": {"shape": {"$absent": true}}}
ddown 300 460
dmove 290 460
dup 280 460
frames 1
settings
#> {"settings": {"shape": 3, "gameType": 1}}
log
#> {"log": {"$has": ["Chosen shape : 3", "going to layer machine"]}}
sounds
#> {"sounds": {"$has": [{"op": "effect", "file": "itemchoose.mp3"}]}}
scene
#> {"scene": "LayerMachine", "stack": ["LayerMachine"]}
back
frames 1
scene
#> {"scene": "PreMenu"}

# From scratch.
tapnode frame=bt_start.png
frames 1
wait 1
tapnode frame=bt_fromscratch.png
frames 1
settings
#> {"settings": {"gameType": 2}}
dtap 165 150
frames 1
log
#> {"log": {"$has": ["Chosen shape : 5", "going to layer sugar"]}}

#! run --size 720x1280
# A tall window, a banner of 50: the caption is pinned to the window's top, lowered by 100.
set adHeight int 50
wait 5.1
tapnode frame=bt_start.png
frames 1
wait 1
tapnode frame=bt_fromscratch.png
frames 1
find type=Label
#> {"nodes": [{"pos": [320, 908.89], "world": [360, 1122.5]}]}
