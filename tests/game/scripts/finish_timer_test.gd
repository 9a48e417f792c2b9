# The setting timer started from the catalog: the arm turns back from 55 to 0 degrees in 8.2
# seconds, and 11 seconds (660 frames) of game time after the screen came on stage the
# unmolding takes over, whatever is touched; in the background nothing advances.

#! run
set shape int 2
set flavor int 7
set stick int 5
sounds
start LayerTimer
frames 1
scene
#> {"scene": "LayerTimer", "frame": 1}
find name=timer
#> {"nodes": [{"frame": "timer.png", "pos": [320, 498], "z": 0}]}
find name=timerArm
#> {"nodes": [{"frame": "timer-arm.png", "pos": [320, 498], "rot": 55, "actions": 1}]}
# Wider than the design area in this font, so scaled down to fit it.
find type=Label
#> {"nodes": [{"text": "Please wait till your Gummy is ready!", "pos": [320, 920], "size": [683.28, 64.45], "scale": [0.9367, 0.9367]}]}
sounds
#> {"sounds": [{"op": "preload", "file": "timer.mp3"}, {"op": "preload", "file": "lollipopmade.mp3"}, {"op": "preload", "file": "eat.mp3"}, {"op": "preload", "file": "toppingapply.mp3"}, {"op": "preload", "file": "trash.mp3"}, {"op": "preload", "file": "coating.mp3"}, {"op": "effect", "file": "timer.mp3", "loop": false}]}
# Touches and a drag change nothing.
dtap 320 498
drag 100 100 600 900 10
dtap 560 70
wait 4
find name=timerArm
#> {"nodes": [{"rot": {"$approx": 27.5, "tol": 1.5}}]}
# Two seconds in the background are not counted.
background
wait 2
foreground
wait 4.2
find name=timerArm
#> {"nodes": [{"rot": 0, "actions": 0}]}
frames 1
find name=timerArm
#> {"nodes": [{"rot": 0, "actions": 0}]}
scene
#> {"scene": "LayerTimer"}
# 1 + 660 frames on stage, plus the 120 in the background.
frames 154
scene
#> {"scene": "LayerTimer", "frame": 780}
frames 1
scene
#> {"scene": "LayerPopout", "frame": 781}
sounds
#> {"sounds": [{"op": "effects-pause"}, {"op": "effects-resume"}]}
log
#> {"log": ["NEW POS : 0.000000, 0.000000"]}

#! run --size 720x1280
# With a banner strip only the caption moves: down by twice its height.
set adHeight int 25
start LayerTimer
frames 1
find type=Label
#> {"nodes": [{"pos": [320, 958.89]}]}
find name=timer
#> {"nodes": [{"pos": [320, 498]}]}
# Back during the wait: the title, and no unmolding afterwards.
wait 5
back
frames 1
scene
#> {"scene": "PreMenu"}
wait 7
scene
#> {"scene": "PreMenu", "stack": ["PreMenu"]}
