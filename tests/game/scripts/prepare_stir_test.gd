# Stirring: the scene, the spoon's touch rules, one finger at a time, stir steps counted per
# move with the tip in the liquid, bursts at most every 1.5 seconds, the Next arrow at the
# 180th step and only once; the coloured twin, its tint, a damaged flavor, the spoon kept
# within reach; the hand-overs and Back.

#! run
start LayerStir
frames 1
sounds
find frame=pot.png
#> {"nodes": [{"pos": [487, 526], "z": 0}]}
find liquidSwirl
#> {"nodes": [{"frame": "liquid1.png", "pos": [320, 520], "z": 0, "color": [255, 255, 255]}]}
find stillLiquid
#> {"nodes": [{"frame": "liquid-still.png", "opacity": 0, "z": 255}]}
find topLiquid
#> {"nodes": [{"frame": "liquid0.png", "opacity": 255, "z": 255}]}
find stirHint
#> {"nodes": [{"frame": "g-stir.png", "pos": [320, 520]}]}
find spoon
#> {"nodes": [{"frame": "spoon.png", "pos": [260, 240], "anchor": [0, 0], "z": 255}]}
find type=Label
#> {"nodes": [{"text": "Stir the mixture!", "pos": [320, 920]}]}
# 216 points from the spoon's centre (380, 420) is too far to grab it (its half height plus 35
# is 215). The first finger keeps the spoon from a second; letting it go, even before any
# stir, brings the calm surface back in.
ddown 380 636
dmove 380 900
dup 380 900
ddown 380 420 0
ddown 390 420 1
dmove 390 900 1
dup 390 900 1
find spoon
#> {"nodes": [{"pos": [260, 240]}]}
dup 380 420 0
find stillLiquid
#> {"nodes": [{"actions": 1}]}
# Up by 20 a move: the tip enters the liquid (within 200 of its centre) at y 340, and the five
# moves that start inside it are stir steps. The first removes the hint, starts the top's fade,
# one burst and one mixing sound.
drag 380 420 380 620 10
find spoon
#> {"nodes": [{"pos": [260, 440]}]}
find liquidSwirl
#> {"nodes": [{"rot": 20}]}
find liquidCounterSwirl
#> {"nodes": [{"rot": -10}]}
find stirHint
#> {"nodes": []}
find topLiquid
#> {"nodes": [{"actions": 1}]}
find type=ParticleSystem
#> {"nodes": [{"file": "liquid-white.plist", "z": 255}]}
sounds
#> {"sounds": [{"op": "effect", "file": "mixing.mp3"}]}
# 174 more steps, one a frame: the next burst comes 1.5 seconds (90 frames) after the first,
# and no arrow at 179.
drag 380 620 380 640 174
find type=MenuItem
#> {"nodes": []}
sounds
#> {"sounds": [{"op": "effect", "file": "mixing.mp3", "frame": 96}]}
# The 180th step brings the arrow, 70 points above the bottom edge; later steps count on but
# never bring a second one.
ddown 380 640
dmove 380 641
find type=MenuItem
#> {"nodes": [{"frame": "bt_Next.png", "pos": [560, 70], "class": "MenuItemSpriteScale"}]}
sounds
#> {"sounds": [{"op": "effect", "file": "nextshow.mp3"}]}
dmove 380 642
dmove 380 643
dup 380 643
find type=MenuItem
#> {"nodes": {"$len": 1}}
find liquidSwirl
#> {"nodes": [{"rot": 728}]}
frames 1
tapnode frame=bt_Next.png
frames 1
scene
#> {"scene": "LayerFlavor", "stack": ["LayerFlavor"]}
sounds
#> {"sounds": {"$has": [{"op": "effect", "file": "button.mp3"}]}}

#! run
# The coloured twin with a damaged flavor: the liquid takes flavor 1's colour with one log line,
# the counter swirl a random start (seed 1), no top; a spoon dragged off the window keeps its
# centre on the window's edge; Next leads to the pot fill (of mold 4).
log
set shape int 4
set flavor int 25
start LayerStirColor
frames 1
log
#> {"log": ["flavor 25 is outside 1 to 19: using the colour of flavor 1"]}
find liquidSwirl
#> {"nodes": [{"color": [233, 0, 88]}]}
find liquidCounterSwirl
#> {"nodes": [{"color": [233, 0, 88], "rot": {"$approx": 180, "tol": 180}}]}
find stillLiquid
#> {"nodes": [{"color": [233, 0, 88], "opacity": 0}]}
find topLiquid
#> {"nodes": []}
find stirHint
#> {"nodes": [{"frame": "g-stir.png"}]}
ddown 380 420
dmove 2000 -500
dup 2000 -500
find spoon
#> {"nodes": [{"pos": [520, -180]}]}
ddown 639 1
dmove 379 421
dup 379 421
find spoon
#> {"nodes": [{"pos": [260, 240]}]}
drag 380 420 380 620 10
drag 380 620 380 640 175
tapnode frame=bt_Next.png
frames 1
scene
#> {"scene": "LayerFill", "stack": ["LayerFill"]}
back
frames 1
scene
#> {"scene": "PreMenu", "stack": ["PreMenu"]}
