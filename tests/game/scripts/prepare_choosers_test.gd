# The flavor choosers and the mold chooser's hand-overs: grids, the item pulse, the 20-point drag
# rule, star bursts, scrolling and its clamp, one finger at a time, the stored choice and the
# scene that follows, the banner, Back.

#! run
# From scratch: eight flavors, each at z-order of its place, tagged with its flavor number.
start LayerFlavor
frames 1
find type=Sprite,tag=1
#> {"nodes": [{"frame": "f1.png", "pos": [200, 830], "z": 1}]}
find type=Sprite,tag=19
#> {"nodes": [{"frame": "f19.png", "pos": [430, 140], "z": 8}]}
find type=Sprite,tag=14
#> {"nodes": [{"pos": [200, 140], "z": 7}]}
find type=Sprite,tag=2
#> {"nodes": []}
find type=Label
#> {"nodes": [{"text": "Choose your flavor!", "pos": [320, 920], "scale": [1, 1]}]}
# The held flavor grows by 0.03 a frame to 1.2, without a star burst (this chooser shows one
# only for a choice); more than 20 points of travel makes it a drag, and it shrinks back.
ddown 430 830
frames 6
find type=Sprite,tag=3
#> {"nodes": [{"scale": [1.18, 1.18]}]}
frames 1
find type=Sprite,tag=3
#> {"nodes": [{"scale": [1.2, 1.2]}]}
find type=ParticleSystem
#> {"nodes": []}
dmove 430 851
frames 7
find type=Sprite,tag=3
#> {"nodes": [{"scale": [1, 1]}]}
dup 430 830
frames 1
settings
#> {"settings": {"flavor": {"$absent": true}}}
# Exactly 20 points is still a tap. A touch that begins between two flavors and ends on one,
# within 20 points, chooses it: star burst, sound, setting, log line, then slicing.
ddown 330 600
dmove 350 600
dup 345 600
scene
#> {"scene": "LayerFlavor"}
find type=ParticleSystem
#> {"nodes": [{"file": "Star.plist", "pos": [345, 600], "z": 255}]}
settings
#> {"settings": {"flavor": 5}}
log
#> {"log": {"$has": ["Chosen flavor : 5"]}}
sounds
#> {"sounds": {"$has": [{"op": "effect", "file": "itemchoose.mp3"}]}}
frames 1
scene
#> {"scene": "LayerSlice", "stack": ["LayerSlice"]}

#! run
# The machine's chooser: eighteen flavors in a list that scrolls, its caption in the list and
# scaled down to fit the design width, the scroll hint fixed above it. (A mold, for the machine
# that comes after the choice.)
set shape int 1
start LayerFlavorMachine
frames 1
find type=Sprite,tag=1
#> {"nodes": [{"frame": "f1.png", "pos": [145, 740], "z": 0}]}
find type=Sprite,tag=18
#> {"nodes": [{"frame": "f18.png", "pos": [495, -1020]}]}
find type=Label
#> {"nodes": [{"text": "Choose your flavor. Scroll for more!", "pos": [320, 900], "scale": [{"$approx": 0.969, "tol": 0.005}, {"$approx": 0.969, "tol": 0.005}], "world": [320, 900]}]}
find scrollHint
#> {"nodes": [{"frame": "g-scroll.png", "pos": [320, 480], "z": 255}]}
# (The runs share one store: flavor 5 from the run before stays until a choice.)
# A touch on a flavor shows a star burst at once. A second finger is not taken while the first
# is down: it neither bursts, scrolls nor chooses.
ddown 145 740 0
ddown 495 740 1
dmove 495 1040 1
dup 495 740 1
frames 1
find type=ParticleSystem
#> {"nodes": [{"pos": [145, 740]}]}
find scrollLayer
#> {"nodes": [{"pos": [0, 0]}]}
settings
#> {"settings": {"flavor": 5}}
# Dragging down at the top leaves the list at 0; up, it follows the finger one to one, up to
# 1160, where the last row stands at y 140. The drag chooses nothing.
dmove 145 700 0
find scrollLayer
#> {"nodes": [{"pos": [0, 0]}]}
dmove 145 1000 0
find scrollLayer
#> {"nodes": [{"pos": [0, 300]}]}
dmove 145 2000 0
find scrollLayer
#> {"nodes": [{"pos": [0, 1160]}]}
find type=Sprite,tag=18
#> {"nodes": [{"world": [495, 140]}]}
dup 145 2000 0
frames 1
settings
#> {"settings": {"flavor": 5}}
# Back to 660; a tap with a 10-point wobble scrolls the list by the wobble and still chooses
# the flavor under the finger.
ddown 320 500
dmove 320 0
dup 320 0
find scrollLayer
#> {"nodes": [{"pos": [0, 660]}]}
ddown 145 300
dmove 145 310
find scrollLayer
#> {"nodes": [{"pos": [0, 670]}]}
dup 145 310
log
#> {"log": {"$has": ["Chosen flavor : 11"]}}
# Started on its own, there is no machine beneath to pop back to: the machine comes instead,
# and a new machine starts at flavor 1.
frames 1
scene
#> {"scene": "LayerMachine", "stack": ["LayerMachine"]}

#! run
# Pushed over the juice machine: a choice pops back to it; Back goes to the title and takes the
# machine with it.
wait 5.1
tapnode frame=bt_start.png
frames 1
wait 1
tapnode frame=bt_instantjuice.png
frames 1
dtap 475 770
frames 1
scene
#> {"scene": "LayerMachine", "stack": ["LayerMachine"]}
tapnode flavorButton
frames 1
scene
#> {"scene": "LayerFlavorMachine", "stack": ["LayerMachine", "LayerFlavorMachine"]}
dtap 495 520
frames 1
scene
#> {"scene": "LayerMachine", "stack": ["LayerMachine"]}
settings
#> {"settings": {"flavor": 4, "shape": 2, "gameType": 1}}
tapnode flavorButton
frames 1
back
frames 1
scene
#> {"scene": "PreMenu", "stack": ["PreMenu"]}

#! run --size 720x1280
# A tall window with a banner of 50: the flavor grids come down by 50, the captions pinned to
# the window's top by 100 (the machine's caption, in its list, by 50); a mold chosen with no
# path stored (0, as on a fresh installation) leads to the pot.
set adHeight int 50
set gameType int 0
start LayerFlavor
frames 1
find type=Sprite,tag=1
#> {"nodes": [{"pos": [200, 780]}]}
find type=Sprite,tag=19
#> {"nodes": [{"pos": [430, 90]}]}
find type=Label
#> {"nodes": [{"pos": [320, 908.89]}]}
start LayerFlavorMachine
frames 1
find type=Sprite,tag=1
#> {"nodes": [{"pos": [145, 690]}]}
find type=Label
#> {"nodes": [{"pos": [320, 850]}]}
back
frames 1
scene
#> {"scene": "PreMenu", "stack": ["PreMenu"]}
start LayerShape
frames 1
dtap 165 770
frames 1
scene
#> {"scene": "LayerSugar", "stack": ["LayerSugar"]}
log
#> {"log": {"$has": ["Chosen shape : 1", "going to layer sugar"]}}
