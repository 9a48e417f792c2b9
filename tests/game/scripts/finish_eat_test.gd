# The eating screen: the candy handed in, bites erasing the bite canvas, repeated bites, a bite
# off the candy, the stick never bitten, Replay restoring the picture exactly, Home leaving the
# title alone in the stack; then from decorating: Done with and without toppings, Back to the
# same toppings, a fresh picture each time, and Home from the pushed eating screen.

#! run
set shape int 2
set flavor int 4
set stick int 5
start LayerEat
frames 1
scene
#> {"scene": "LayerEat"}
find name=biteCanvas
#> {"nodes": [{"type": "RenderTexture", "pos": [512, 512], "size": [1024, 1024], "z": 253}]}
find name=stickSprite
#> {"nodes": [{"frame": "st5.png", "pos": [320, 200], "z": 0}]}
find type=MenuItem
#> {"nodes": [{"frame": "bt_Replay.png", "pos": [572, 900]}, {"frame": "bt_Arrow_Backward.png", "pos": [100, 60]}, {"frame": "bt_Home.png", "pos": [572, 60]}]}
# The candy drawn at opacity 235 and colour 238: premultiplied (31, 176, 255) x 238/255 x 235/255.
rtpixel name=biteCanvas 320 408
#> {"rgba": [27, 149, 216, 235]}
rtpixel name=biteCanvas 320 500
#> {"rgba": [16, 94, 147, 235]}
rtpixel name=biteCanvas 300 350
#> {"rgba": [27, 149, 216, 235]}
rtpixel name=biteCanvas 200 350
#> {"rgba": [16, 94, 145, 235]}

# A bite clears the stamp's shape and nothing beyond it; biting the same spot again clears no
# more; each bite plays its sound and throws crumbs.
dtap 320 500
frames 1
rtpixel name=biteCanvas 320 500
#> {"rgba": [0, 0, 0, 0]}
rtpixel name=biteCanvas 320 408
#> {"rgba": [27, 149, 216, 235]}
dtap 320 500
frames 1
rtpixel name=biteCanvas 320 500
#> {"rgba": [0, 0, 0, 0]}
rtpixel name=biteCanvas 320 408
#> {"rgba": [27, 149, 216, 235]}
sounds
#> {"sounds": {"$has": [{"op": "effect", "file": "eat.mp3"}, {"op": "effect", "file": "eat.mp3"}]}}
find file=eat.plist
#> {"nodes": [{"pos": [320, 500], "z": 255}, {"pos": [320, 500], "z": 255}]}

# Off the candy: the sound and the crumbs, nothing to erase.
dtap 80 800
frames 1
sounds
#> {"sounds": [{"op": "effect", "file": "eat.mp3"}]}
find file=eat.plist
#> {"nodes": {"$has": [{"pos": [80, 800]}]}}

# A touch sliding across the candy bites once, where it began.
ddown 200 350
dmove 250 350
dmove 300 350
dup 300 350
frames 1
rtpixel name=biteCanvas 200 350
#> {"rgba": [0, 0, 0, 0]}
rtpixel name=biteCanvas 300 350
#> {"rgba": [27, 149, 216, 235]}
sounds
#> {"sounds": [{"op": "effect", "file": "eat.mp3"}]}

# Over the stick the candy goes and the stick's own picture shows, whole (once the crumbs
# have flown).
wait 1
dpixel 320 250
#> {"rgba": [34, 98, 153, 255]}
dtap 320 250
wait 1
sounds
#> {"sounds": [{"op": "effect", "file": "eat.mp3"}]}
dpixel 320 250
#> {"rgba": [230, 78, 130, 255]}
find name=stickSprite
#> {"nodes": [{"frame": "st5.png", "visible": true, "opacity": 255}]}

# Replay: the picture exactly as it was handed in.
tapnode frame=bt_Replay.png
frames 1
sounds
#> {"sounds": [{"op": "effect", "file": "button.mp3"}]}
rtpixel name=biteCanvas 320 500
#> {"rgba": [16, 94, 147, 235]}
rtpixel name=biteCanvas 200 350
#> {"rgba": [16, 94, 145, 235]}
rtpixel name=biteCanvas 320 250
#> {"rgba": [16, 92, 144, 235]}
wait 1
dpixel 320 250
#> {"rgba": [34, 98, 153, 255]}

# Home: the title screen, alone in the stack.
tapnode frame=bt_Home.png
frames 1
scene
#> {"scene": "PreMenu", "stack": ["PreMenu"]}
sounds
#> {"sounds": {"$lacks": {"op": "effect", "file": "button.mp3"}}}

# From decorating. Done with no toppings pushes the plain candy, drawn at full opacity.
#! run
set shape int 2
set flavor int 4
set stick int 5
start LayerLollipop
wait 4.2
tapnode frame=bt_Done.png
frames 1
scene
#> {"scene": "LayerEat", "stack": ["LayerLollipop", "LayerEat"]}
sounds
#> {"sounds": {"$has": [{"op": "effect", "file": "button.mp3"}]}}
rtpixel name=biteCanvas 320 408
#> {"rgba": [27, 149, 216, 235]}
rtpixel name=biteCanvas 400 600
#> {"rgba": [0, 0, 0, 0]}
# Back: decorating again, the candy translucent again.
tapnode frame=bt_Arrow_Backward.png
frames 1
scene
#> {"scene": "LayerLollipop", "stack": ["LayerLollipop"]}
find name=candySprite
#> {"nodes": [{"opacity": 220}]}
sounds
#> {"sounds": []}
# With a topping: the picture holds it where it was placed.
dtap 91 880
dtap 168 600
dtap 400 600
tapnode frame=bt_Done.png
frames 1
rtpixel name=biteCanvas 400 600
#> {"rgba": [212, 119, 153, 235]}
dtap 400 600
frames 1
rtpixel name=biteCanvas 400 600
#> {"rgba": [0, 0, 0, 0]}
# The Back key pops as well; the toppings are still there, and Done builds a fresh, unbitten
# picture.
back
frames 1
scene
#> {"scene": "LayerLollipop", "stack": ["LayerLollipop"]}
find frame=sour1.png
#> {"nodes": [{"pos": [400, 600]}]}
# A second finger taps Done while the first drags the topping: back from eating, the topping is
# no longer held and the can is hidden.
ddown 400 600
dmove 420 620
ddown 560 70 1
dup 560 70 1
frames 1
scene
#> {"scene": "LayerEat"}
back
frames 1
find name=trashCan
#> {"nodes": [{"visible": false}]}
dup 420 620
drag 200 300 250 250 4
find frame=sour1.png
#> {"nodes": [{"pos": [420, 620]}]}
tapnode frame=bt_Done.png
frames 1
rtpixel name=biteCanvas 420 620
#> {"rgba": [212, 119, 153, 235]}
# Home from the pushed eating screen leaves no decorating screen under the title.
tapnode frame=bt_Home.png
frames 1
scene
#> {"scene": "PreMenu", "stack": ["PreMenu"]}

# At two pixels per point the picture lines up as at one.
#! run --csf 2
set shape int 2
set flavor int 4
set stick int 5
start LayerLollipop
wait 4.2
tapnode frame=bt_Done.png
frames 1
rtpixel name=biteCanvas 320 408
#> {"rgba": [27, 149, 216, 235]}
rtpixel name=biteCanvas 400 600
#> {"rgba": [0, 0, 0, 0]}
