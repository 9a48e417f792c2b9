# The pot fill: what stands where, the 640-frame fill, the hand-over of the filled mold, the pot's
# mask at one, two and three pixels per point, and Back.

#! run
set shape int 3
set flavor int 4
start LayerFill
frames 1
scene
#> {"scene": "LayerFill", "stack": ["LayerFill"]}
# The tinted mold under an untinted cover, the overlay above, the pot and its two turning liquids
# cut at the liquid's top edge.
find moldSprite
#> {"nodes": [{"file": "g3.png", "pos": [320, 320], "z": 0, "color": [31, 176, 255]}]}
find fillTexture
#> {"nodes": [{"type": "RenderTexture", "pos": [512, 512], "scale": [1, 1], "size": [1024, 1024], "z": 0}]}
find file=g3-3.png
#> {"nodes": [{"pos": [320, 320], "z": 2, "color": [255, 255, 255]}]}
find pot
#> {"nodes": [{"frame": "pot.png", "pos": [428.55, 776], "scale": [0.65, 0.65]}]}
find potMask
#> {"nodes": [{"class": "MaskLayer", "clip": [0, 0, 1300, 902.1]}]}
find frame=liquid1.png
#> {"nodes": [{"pos": [320, 772.1], "scale": [0.65, 0.65], "color": [31, 176, 255], "z": 0, "actions": 1}]}
find frame=liquid2.png
#> {"nodes": [{"pos": [320, 772.1], "scale": [0.65, 0.65], "color": [31, 176, 255], "z": 255, "actions": 1}]}
rtpixel fillTexture 320 320
#> {"rgba": [251, 251, 251, 255]}
# One point a frame: after 299 frames the line's wave reaches 303 at the mold's middle, a frame
# later 304. The surface sinks by 331.5/23 points a second.
frames 299
rtpixel fillTexture 320 303
#> {"rgba": [0, 0, 0, 0]}
rtpixel fillTexture 320 305
#> {"rgba": [251, 251, 251, 255]}
find potMask
#> {"nodes": [{"clip": [0, 0, 1300, {"$approx": 830.27, "tol": 0.05}]}]}
frames 1
rtpixel fillTexture 320 304
#> {"rgba": [0, 0, 0, 0]}
rtpixel fillTexture 320 305
#> {"rgba": [16, 16, 16, 16]}
# The 640th step still fills; the 641st hands the mold over.
frames 340
scene
#> {"scene": "LayerFill"}
frames 1
scene
#> {"scene": "LayerStick", "stack": ["LayerStick"]}
# The handed texture: 1024 points at (512, 512), scale 1, the tinted mold at (320, 320), nothing
# where the pot, its liquids or the overlay stood.
held moldTexture
#> {"nodes": [{"type": "RenderTexture", "pos": [512, 512], "scale": [1, 1], "size": [1024, 1024]}]}
rtpixel moldTexture 320 300
#> {"rgba": [31, 173, 251, 255]}
rtpixel moldTexture 320 500
#> {"rgba": [19, 108, 168, 255]}
rtpixel moldTexture 428 776
#> {"rgba": [0, 0, 0, 0]}
rtpixel moldTexture 320 720
#> {"rgba": [0, 0, 0, 0]}
rtpixel moldTexture 50 320
#> {"rgba": [0, 0, 0, 0]}
rtpixel moldTexture 1000 1000
#> {"rgba": [0, 0, 0, 0]}
sounds
#> {"sounds": [{"op": "preload"}], "music": {"playing": false}}

# Back in the middle of the fill: the title with nothing beneath it; the fill's timer is gone
# with it, so no hand-over comes later.
#! run
set shape int 6
set flavor int 9
start LayerFill
frames 100
find moldSprite
#> {"nodes": [{"file": "g6.png", "color": [251, 251, 230]}]}
# A flavor outside 1 to 19 (a damaged store) tints the mold and the pot with flavor 1's colour
# and says so in one log line.
set flavor int 25
log
start LayerFill
frames 1
find moldSprite
#> {"nodes": [{"color": [233, 0, 88]}]}
find frame=liquid2.png
#> {"nodes": [{"color": [233, 0, 88]}]}
log
#> {"log": ["flavor 25 is outside 1 to 19: using the colour of flavor 1"]}
frames 99
back
frames 1
scene
#> {"scene": "PreMenu", "stack": ["PreMenu"]}
frames 600
scene
#> {"scene": "PreMenu", "stack": ["PreMenu"]}
sounds
#> {"sounds": {"$lacks": {"op": "effect", "loop": true}}}

# The pot's mask: the liquid shows up to the surface's pixel row, cut toward zero, and not one
# row above it, at one, two and three pixels per point (surface 873.27 points on a 640 x 960
# window, 422.23 on 320 x 480). Red liquid has no green or blue; the pot's inside has both.
#! run --size 640x960 --csf 1
set shape int 1
set flavor int 8
start LayerFill
frames 121
find potMask
#> {"nodes": [{"clip": [0, 0, 1300, {"$approx": 873.27, "tol": 0.005}]}]}
pixel 320 87
#> {"rgba": [{"$approx": 200, "tol": 55}, 0, 0, 255]}
pixel 320 86.5
#> {"rgba": [{"$approx": 132, "tol": 15}, {"$approx": 141, "tol": 15}, {"$approx": 166, "tol": 15}, 255]}

#! run --size 320x480 --csf 2
set shape int 1
set flavor int 8
start LayerFill
frames 121
find potMask
#> {"nodes": [{"clip": [0, 0, 1300, {"$approx": 422.23, "tol": 0.005}]}]}
pixel 160 58
#> {"rgba": [{"$approx": 200, "tol": 55}, 0, 0, 255]}
pixel 160 57.5
#> {"rgba": [{"$approx": 132, "tol": 15}, {"$approx": 141, "tol": 15}, {"$approx": 166, "tol": 15}, 255]}

#! run --size 320x480 --csf 3
set shape int 1
set flavor int 8
start LayerFill
frames 121
pixel 160 58
#> {"rgba": [{"$approx": 200, "tol": 55}, 0, 0, 255]}
pixel 160 57.7
#> {"rgba": [{"$approx": 132, "tol": 15}, {"$approx": 141, "tol": 15}, {"$approx": 166, "tol": 15}, 255]}

# A later screen started on its own gets the filled mold made from the settings, by the same
# contract: mold 5 in flavor 3's green at (320, 320), transparent around it.
#! run
set shape int 5
set flavor int 3
start LayerStick
frames 1
held moldTexture
#> {"nodes": [{"type": "RenderTexture", "pos": [512, 512], "scale": [1, 1], "size": [1024, 1024]}]}
rtpixel moldTexture 320 320
#> {"rgba": [142, 248, 0, 255]}
rtpixel moldTexture 320 600
#> {"rgba": [0, 0, 0, 0]}
