# The machine fill: what stands where, the fill per held frame, sliding off the button, the
# flavor chooser's round trip with and without a band, the hand-over, a new visit, and Back.

#! run
set shape int 2
set flavor int 7
start LayerMachine
frames 1
scene
#> {"scene": "LayerMachine", "stack": ["LayerMachine"]}
# Every visit starts at flavor 1.
settings
#> {"settings": {"flavor": 1}}
find machineSprite
#> {"nodes": [{"frame": "machine1.png", "pos": [320, 960], "anchor": [0.5, 1], "z": 2}]}
find juiceWindow
#> {"nodes": [{"frame": "machine-juice.png", "pos": [320, 830], "z": 0, "color": [233, 0, 88]}]}
find machineInside
#> {"nodes": [{"frame": "machine-inside.png", "pos": [320, 805], "opacity": 100, "color": [233, 0, 88]}]}
find movingInside
#> {"nodes": [{"frame": "machine-inside-1.png", "opacity": 120, "color": [233, 0, 88], "actions": 1}]}
find juiceButton
#> {"nodes": [{"frame": "bt_Juice_Normal.png", "pos": [320, 706], "selected": false}]}
find flavorButton
#> {"nodes": [{"frame": "f1.png", "pos": [320, 838], "actions": 1}]}
find moldSprite
#> {"nodes": [{"class": "MaskSprite", "file": "g2.png", "pos": [320, 320], "z": 0, "clip": [0, 0, 10000, 10000], "color": [233, 0, 88]}]}
find fillTexture
#> {"nodes": [{"pos": [512, 512], "size": [1024, 1024], "z": 1}]}
find file=g2-2.png
#> {"nodes": [{"z": 200, "color": [255, 255, 255]}]}
# Nothing of the stream shows before the button is first held.
find streamMask
#> {"nodes": [{"class": "MaskLayer", "z": 255, "clip": [0, 0, 0, 0]}]}
find juiceStream
#> {"nodes": [{"file": "water-1.plist", "pos": [320, 660], "active": false}]}
rtpixel fillTexture 320 300
#> {"rgba": [251, 251, 251, 255]}

# Two points a frame while held, from 12 below the mold (line at 78): the stream shows above
# the line's top edge.
ddown 320 706
frames 1
find juiceButton
#> {"nodes": [{"selected": true}]}
find streamMask
#> {"nodes": [{"clip": [0, 92, 10000, 10000]}]}
find juiceStream
#> {"nodes": [{"active": true}]}
frames 59
find streamMask
#> {"nodes": [{"clip": [0, 210, 10000, 10000]}]}
rtpixel fillTexture 320 202
#> {"rgba": [0, 0, 0, 0]}
rtpixel fillTexture 320 204
#> {"rgba": [224, 224, 228, 255]}
# Sliding off stops the stream and the fill in the next frame; sliding back on goes on.
dmove 320 450
frames 10
find juiceStream
#> {"nodes": [{"active": false}]}
find streamMask
#> {"nodes": [{"clip": [0, 210, 10000, 10000]}]}
rtpixel fillTexture 320 204
#> {"rgba": [224, 224, 228, 255]}
dmove 320 706
frames 1
find streamMask
#> {"nodes": [{"clip": [0, 212, 10000, 10000]}]}
# Releasing on the button does nothing else.
dup 320 706
frames 1
scene
#> {"scene": "LayerMachine", "stack": ["LayerMachine"]}
sounds
#> {"sounds": [{"op": "preload"}]}

# The chooser over the machine: flavor 4. Back here the part filled so far keeps flavor 1's
# colour in the new cover, and the mold beneath takes flavor 4's.
tapnode flavorButton
frames 1
scene
#> {"scene": "LayerFlavorMachine", "stack": ["LayerMachine", "LayerFlavorMachine"]}
dtap 495 520
frames 1
scene
#> {"scene": "LayerMachine", "stack": ["LayerMachine"]}
settings
#> {"settings": {"flavor": 4}}
find flavorButton
#> {"nodes": [{"frame": "f4.png", "scale": [0.45, 0.45], "actions": 1}]}
find moldSprite
#> {"nodes": [{"color": [31, 176, 255]}]}
find juiceWindow
#> {"nodes": [{"color": [31, 176, 255]}]}
rtpixel fillTexture 320 150
#> {"rgba": [133, 0, 55, 255]}
rtpixel fillTexture 320 400
#> {"rgba": [183, 183, 191, 255]}
# 61 frames held so far; the mold (460 high) is full in the 243rd.
ddown 320 706
frames 181
scene
#> {"scene": "LayerMachine"}
frames 1
scene
#> {"scene": "LayerStick", "stack": ["LayerStick"]}
# The handed texture keeps both bands.
held moldTexture
#> {"nodes": [{"type": "RenderTexture", "pos": [512, 512], "scale": [1, 1], "size": [1024, 1024]}]}
rtpixel moldTexture 320 150
#> {"rgba": [133, 0, 55, 255]}
rtpixel moldTexture 320 400
#> {"rgba": [22, 126, 191, 255]}
rtpixel moldTexture 320 600
#> {"rgba": [0, 0, 0, 0]}
rtpixel moldTexture 320 706
#> {"rgba": [0, 0, 0, 0]}
dup 320 706

# A new visit starts at flavor 1 again. Choosing before anything is poured only changes the
# colour: no band forms.
start LayerMachine
frames 1
settings
#> {"settings": {"flavor": 1}}
tapnode flavorButton
frames 1
dtap 495 520
frames 1
rtpixel fillTexture 320 150
#> {"rgba": [146, 145, 160, 255]}
ddown 320 706
frames 243
scene
#> {"scene": "LayerStick"}
rtpixel moldTexture 320 150
#> {"rgba": [18, 100, 160, 255]}
rtpixel moldTexture 320 400
#> {"rgba": [22, 126, 191, 255]}
dup 320 706

# Back while filling, and Back from the chooser over the machine: the title with nothing beneath.
#! run
set shape int 5
start LayerMachine
frames 1
ddown 320 706
frames 5
back
frames 1
scene
#> {"scene": "PreMenu", "stack": ["PreMenu"]}
sounds
#> {"sounds": {"$lacks": {"op": "effect", "loop": true}}}
dup 320 706
start LayerMachine
frames 1
tapnode flavorButton
frames 1
back
frames 1
scene
#> {"scene": "PreMenu", "stack": ["PreMenu"]}

# On a tall window the machine's top stands above the window by innerLayer's offset before the
# banner shift (k = 88.89 design points on 720 x 1280); the stream's edge is in window points.
#! run --size 720x1280
set shape int 1
set adHeight int 50
start LayerMachine
frames 1
find machineSprite
#> {"nodes": [{"pos": [320, {"$approx": 1087.78}], "world": [360, {"$approx": 1323.75}]}]}
find juiceButton
#> {"nodes": [{"pos": [320, {"$approx": 833.78}]}]}
ddown 320 833.78
frames 1
find streamMask
#> {"nodes": [{"clip": [0, 203.5, 10000, 10000]}]}

# Two pixels per point on a 320 x 480 window (innerLayer at half scale): the same fill and the
# same texture contract, 1024 points wide at two pixels each.
#! run --size 320x480 --csf 2
set shape int 2
start LayerMachine
frames 1
ddown 320 706
frames 242
scene
#> {"scene": "LayerMachine"}
frames 1
scene
#> {"scene": "LayerStick"}
held moldTexture
#> {"nodes": [{"type": "RenderTexture", "pos": [512, 512], "scale": [1, 1], "size": [1024, 1024]}]}
rtpixel moldTexture 320 150
#> {"rgba": [133, 0, 55, 255]}
rtpixel moldTexture 1023.5 1023.5
#> {"rgba": [0, 0, 0, 0]}
