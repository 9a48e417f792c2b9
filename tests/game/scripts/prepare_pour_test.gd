# Pouring the gelatin and the water: the scene, the stove hiss and the music, the cup's touch
# rules, one finger at a time, the cup kept within reach, pouring and the scenes that follow;
# Back and a new surface with the hiss stopped and the pending scene change dropped.

#! run
start LayerSugar
frames 1
scene
#> {"scene": "LayerSugar", "stack": ["LayerSugar"]}
sounds
#> {"sounds": {"$has": [{"op": "preload", "file": "sugar.mp3"}, {"op": "preload", "file": "stove.mp3"}, {"op": "preload", "file": "water.mp3"}, {"op": "effect", "file": "stove.mp3", "loop": true, "id": 1}, {"op": "volume", "value": 0.4}]}}
find frame=stove.png
#> {"nodes": [{"pos": [320, -66], "anchor": [0.5, 0], "z": 0}]}
find frame=stove-overlay.png
#> {"nodes": [{"pos": [320, -66], "anchor": [0.5, 0], "z": 255}]}
find cup
#> {"nodes": [{"frame": "cup1.png", "pos": [416, 760], "z": 255, "visible": true}]}
find gelatin
#> {"nodes": [{"frame": "sugar.png", "pos": [230, 510], "z": 0, "visible": false}]}
find type=Label
#> {"nodes": [{"text": "Add the gelatin to the pot!", "pos": [320, 920]}]}
# A tap does not pour; a touch beyond the cup's radius (100) moves nothing.
dtap 416 760
ddown 416 861
dmove 416 500
dup 416 500
frames 1
find cup
#> {"nodes": [{"pos": [416, 760], "visible": true}]}
# The first finger keeps the cup: a second one neither moves nor drops it. Let go at exactly
# 740 the cup does not pour.
ddown 416 760 0
ddown 430 760 1
dmove 430 300 1
dmove 416 740 0
dup 430 300 1
find cup
#> {"nodes": [{"pos": [416, 740]}]}
dup 416 740 0
frames 1
find cup
#> {"nodes": [{"visible": true}]}
# Dragged past the window's edge, the cup's centre stays on the edge, where a finger finds it.
ddown 416 740
dmove 1500 740
dup 1500 740
find cup
#> {"nodes": [{"pos": [640, 740]}]}
# Let go lower than 740 anywhere: the cup is poured, the gelatin rises into the pot.
ddown 635 740
dmove 100 600
dup 100 600
frames 1
find cup
#> {"nodes": [{"visible": false}]}
find gelatin
#> {"nodes": [{"visible": true, "actions": 1}]}
sounds
#> {"sounds": [{"op": "effect", "file": "sugar.mp3"}]}
wait 0.8
find gelatin
#> {"nodes": [{"pos": [230, 570], "actions": 0}]}
# After pouring, touches are not taken.
ddown 100 600
dmove 100 200
dup 100 200
find cup
#> {"nodes": [{"pos": [105, 600]}]}
# Three seconds after pouring: the water. The hiss of the first pot stops, the second's starts.
wait 2.15
scene
#> {"scene": "LayerSugar"}
frames 2
scene
#> {"scene": "LayerWater", "stack": ["LayerWater"]}
sounds
#> {"sounds": [{"op": "stop", "id": 1}, {"op": "effect", "file": "stove.mp3", "loop": true, "id": 3}, {"op": "volume", "value": 0.4}]}
find cup
#> {"nodes": [{"frame": "cup2.png", "pos": [-184, 760], "actions": 1}]}
find gelatin
#> {"nodes": [{"pos": [230, 570], "visible": true}]}
find sugarWater
#> {"nodes": [{"frame": "sugarwater.png", "pos": [226, 566], "opacity": 0, "z": 0}]}
find type=Label
#> {"nodes": [{"text": "Add water to the gelatin!"}]}
wait 1
find cup
#> {"nodes": [{"pos": [416, 760], "actions": 0}]}
drag 416 760 400 500 5
frames 1
sounds
#> {"sounds": [{"op": "effect", "file": "water.mp3"}]}
wait 0.8
find gelatin
#> {"nodes": [{"pos": [230, 510]}]}
find sugarWater
#> {"nodes": [{"opacity": 255}]}
wait 1.2
scene
#> {"scene": "LayerStir", "stack": ["LayerStir"]}
# The music stays lowered through the cooking scenes that follow.
sounds
#> {"sounds": [{"op": "stop", "id": 3}], "music": {"volume": 0.4}}

#! run
# A new surface keeps the scene and its one hiss; Back right after pouring goes to the title,
# stops the hiss, restores the music, and the pending change of scene never comes.
start LayerWater
frames 61
surface
frames 2
sounds
#> {"sounds": [{"op": "preload", "file": "qmtag.mp3"}, {"op": "effect", "file": "stove.mp3", "loop": true, "id": 1}, {"op": "volume", "value": 0.4}]}
drag 416 760 416 500 3
back
frames 1
scene
#> {"scene": "PreMenu", "stack": ["PreMenu"]}
sounds
#> {"sounds": {"$has": [{"op": "effect", "file": "water.mp3"}, {"op": "volume", "value": 1}, {"op": "stop", "id": 1}]}}
wait 3
scene
#> {"scene": "PreMenu"}
sounds
#> {"sounds": {"$lacks": {"op": "effect", "file": "stove.mp3"}}}

#! run --size 720x1280
# A tall window with a banner of 50: the caption comes down by 50; the cup's centre stays inside
# the window, 88.89 design points above the design area.
set adHeight int 50
start LayerSugar
frames 1
find type=Label
#> {"nodes": [{"pos": [320, 958.89]}]}
ddown 416 760
dmove 416 2000
dup 416 2000
find cup
#> {"nodes": [{"pos": [416, 1048.89]}]}
back
frames 1
sounds
#> {"sounds": {"$has": [{"op": "stop", "id": 1}]}}

#! run
# In the background the stove's hiss pauses with the music and both come back with the game.
# Back while away stops the hiss: the return resumes what still plays, and the hiss stays gone.
wait 6.2
start LayerSugar
frames 1
sounds
#> {"sounds": {"$has": [{"op": "music", "file": "music.mp3"}, {"op": "effect", "file": "stove.mp3", "loop": true, "id": 4}]}, "music": {"playing": true}}
background
frames 60
sounds
#> {"sounds": [{"op": "music-pause"}, {"op": "effects-pause"}], "music": {"playing": false}}
foreground
frames 1
sounds
#> {"sounds": [{"op": "music-resume"}, {"op": "effects-resume"}], "music": {"playing": true}}
background
back
frames 2
foreground
frames 1
sounds
#> {"sounds": {"$has": [{"op": "effects-pause"}, {"op": "stop", "id": 4}, {"op": "effects-resume"}]}}
wait 1
sounds
#> {"sounds": {"$lacks": {"op": "effect", "file": "stove.mp3"}}}
