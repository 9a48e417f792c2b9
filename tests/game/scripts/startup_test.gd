# Launch, first-run settings, restarts, a new surface, and the trips to the background.

#! run
# First launch on an empty store.
frames 1
settings
#> {"settings": {"setup_1": true, "mute_music": false, "adHeight": 0}}
scene
#> {"scene": "PreIntro", "stack": ["PreIntro"]}
log
#> {"log": {"$has": ["NEW POS : 0.000000, 0.000000"]}}
wait 5.5
scene
#> {"scene": "PreMenu", "stack": ["PreMenu"]}
sounds
#> {"sounds": {"$has": [{"op": "music", "file": "music.mp3", "loop": true}]}, "music": {"playing": true, "file": "music.mp3"}}
# The shell writes a banner height; mute the music.
set adHeight int 50
dtap 518 160
frames 2
settings
#> {"settings": {"mute_music": true, "adHeight": 50}}
sounds
#> {"sounds": {"$has": [{"op": "effect", "file": "button.mp3"}, {"op": "music-stop"}]}, "music": {"playing": false}}

#! run
# A later launch: the banner height is reset, the music stays off.
frames 1
settings
#> {"settings": {"setup_1": true, "mute_music": true, "adHeight": 0}}
wait 5.5
scene
#> {"scene": "PreMenu"}
sounds
#> {"sounds": {"$lacks": {"op": "music"}}, "music": {"playing": false}}
find class=MenuItemSpriteScale,frame=bt_Music_off.png
#> {"nodes": {"$len": 1}}
# Unmuting starts the music from its beginning.
dtap 518 160
frames 2
sounds
#> {"sounds": [{"op": "effect", "file": "button.mp3"}, {"op": "music", "file": "music.mp3", "loop": true}], "music": {"playing": true}}
settings
#> {"settings": {"mute_music": false}}

#! run
# A new drawing surface keeps the running scene; background and foreground pause everything.
wait 6.2
scene
#> {"scene": "PreMenu", "stack": ["PreMenu"]}
log
surface
frames 2
scene
#> {"scene": "PreMenu", "stack": ["PreMenu"]}
log
#> {"log": {"$lacks": "NEW POS : 0.000000, 0.000000"}}
find frame=logo.png
#> {"nodes": [{"pos": [320, 800]}]}
sounds
background
frames 120
foreground
frames 1
sounds
#> {"sounds": [{"op": "music-pause"}, {"op": "effects-pause"}, {"op": "music-resume"}, {"op": "effects-resume"}], "music": {"playing": true}}
scene
#> {"scene": "PreMenu"}

#! run
# In the background the splash stands still and resumes where it stopped.
frames 100
background
frames 300
foreground
frames 150
scene
#> {"scene": "Intro"}
frames 60
scene
#> {"scene": "PreMenu"}
