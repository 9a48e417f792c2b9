# The unmolding started from the catalog: candy and mold wobble together from 0.8 to 2.6
# seconds, candy and stick jump out and off the screen from 2.6 to 4.4 while the mold stays,
# and at 4.5 seconds (270 frames) decorating takes over, whatever is touched. No sound of its own.

#! run
set shape int 1
set flavor int 4
set stick int 12
sounds
start LayerPopout
frames 1
scene
#> {"scene": "LayerPopout", "frame": 1}
find name=candySprite
#> {"nodes": [{"pos": [512, 100], "anchor": [0.5, 0], "size": [1024, 1024], "flip": [false, true], "opacity": 220, "z": 253, "actions": 1}]}
find name=stickSprite
#> {"nodes": [{"frame": "st12.png", "pos": [320, 200], "z": 251}]}
find name=moldOverlay
#> {"nodes": [{"pos": [512, 100], "anchor": [0.5, 0], "size": [1024, 1024], "flip": [false, true], "z": 255}]}
# The mold picture g1-1.png frames the candy.
dpixel 120 250
#> {"rgba": [54, 155, 205, 255]}
dpixel 320 450
#> {"rgba": [85, 177, 245, 255]}
# Frame 1 + 60 t is t seconds on stage.
dtap 320 450
drag 100 100 600 900 10
# 1.1 seconds: the first squash, candy and mold alike; the stick does not wobble.
frames 55
find name=candySprite
#> {"nodes": [{"scale": [1.08, 0.92], "pos": [512, 100]}]}
find name=moldOverlay
#> {"nodes": [{"scale": [1.08, 0.92]}]}
find name=stickSprite
#> {"nodes": [{"scale": [1, 1], "pos": [320, 200]}]}
# 2.6 seconds: the wobble is over at scale 1.
frames 90
find name=candySprite
#> {"nodes": [{"scale": [1, 1], "pos": [512, 100]}]}
find name=moldOverlay
#> {"nodes": [{"scale": [1, 1], "actions": 0}]}
# 2.9 seconds, the candy near the top of its arc.
frames 18
find name=candySprite
#> {"nodes": [{"pos": [545.33, 322.22]}]}
# 3.5 seconds, halfway: candy and stick moved by the same step, the mold where it was.
frames 36
find name=candySprite
#> {"nodes": [{"pos": [612, 100]}]}
find name=stickSprite
#> {"nodes": [{"pos": [420, 200]}]}
find name=moldOverlay
#> {"nodes": [{"pos": [512, 100]}]}
# 4.4 seconds: both off the bottom right.
frames 54
find name=candySprite
#> {"nodes": [{"pos": [712, -1900], "actions": 0}]}
find name=stickSprite
#> {"nodes": [{"pos": [520, -1800], "actions": 0}]}
frames 5
scene
#> {"scene": "LayerPopout", "frame": 270}
frames 1
scene
#> {"scene": "LayerLollipop", "frame": 271}
find name=candySprite
#> {"nodes": [{"size": [1024, 1024], "flip": [false, true]}]}
find name=stickSprite
#> {"nodes": [{"frame": "st12.png"}]}
# The only sound since the unmolding started is the one decorating plays as it is built.
sounds
#> {"sounds": [{"frame": 270, "op": "effect", "file": "lollipopmade.mp3", "loop": false}]}
log
#> {"log": ["NEW POS : 0.000000, 0.000000"]}

#! run --csf 2
# Two pixels per point: the candy is the whole 1024-point picture, drawn where it is at one.
set shape int 3
start LayerPopout
frames 1
find name=candySprite
#> {"nodes": [{"size": [1024, 1024]}]}
dpixel 120 250
#> {"rgba": [217, 179, 54, 255]}
dpixel 320 450
#> {"rgba": [85, 177, 245, 255]}
# Back before the hand-over: the title, and decorating is never built.
wait 2
back
frames 1
scene
#> {"scene": "PreMenu"}
wait 3
scene
#> {"scene": "PreMenu", "stack": ["PreMenu"]}
