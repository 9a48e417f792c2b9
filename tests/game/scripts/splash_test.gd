# The two logo scenes: timeline, positions on two window shapes, and no reaction to input.

#! run
frames 1
scene
#> {"scene": "PreIntro"}
find type=Layer
#> {"nodes": [{"class": "PreIntro", "anchor": [0, 0], "scale": [1, 1]}]}
sounds
#> {"sounds": [{"op": "preload", "file": "qmtag.mp3"}]}
frames 3
scene
#> {"scene": "Intro"}
sounds
#> {"sounds": [{"op": "effect", "file": "qmtag.mp3", "loop": false}]}
find file=qm_logo.png
#> {"nodes": [{"pos": [320, -200], "scale": [4, 4]}]}
# Touches and Back do nothing here.
dtap 320 580
back
wait 1.75
scene
#> {"scene": "Intro"}
find file=qm_logo.png
#> {"nodes": [{"pos": [320, 580], "scale": [1, 1], "actions": 0}]}
find file=qm_logo_kids.png
#> {"nodes": [{"pos": [320, 380]}]}
find file=copyright.png
#> {"nodes": [{"pos": [320, -200]}]}
find file=qm_logo_1.png
#> {"nodes": [{"pos": [320, 580], "visible": false}]}
wait 2.1
find file=qm_logo_1.png
#> {"nodes": [{"visible": true}]}
find file=copyright.png
#> {"nodes": [{"pos": [320, 100]}]}
wait 0.3
find file=qm_logo_1.png
#> {"nodes": [{"visible": false}]}
wait 0.75
scene
#> {"scene": "Intro"}
wait 0.1
scene
#> {"scene": "PreMenu"}
sounds
#> {"sounds": {"$lacks": {"op": "effect", "file": "button.mp3"}}}

#! run --size 720x1280
# A tall window: the layer is scaled, and x = w / 2 stays on the window's centre line.
frames 4
find type=Layer
#> {"nodes": [{"class": "Intro", "scale": [1.125, 1.125], "pos": [0, 0]}]}
log
#> {"log": {"$has": ["NEW POS : 0.000000, 0.000000", "NEW POS : 0.000000, 0.000000"]}}
wait 1.8
find file=qm_logo.png
#> {"nodes": [{"pos": [320, 668.89], "world": [360, 752.5]}]}
find file=qm_logo_kids.png
#> {"nodes": [{"world": [360, 527.5]}]}
