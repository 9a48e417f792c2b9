# The decorating screen: the entrance, the dispensers and their lists (open, switch, close,
# scrolling and its limits, choosing, hits outside the panel's clip), placing with the trash
# lines and the rotation rule, picking up and dragging, discarding, Replay, the trash hint once
# per installation, and the clip on other window shapes.

#! run
set shape int 2
set flavor int 4
set stick int 5
start LayerLollipop
frames 1
scene
#> {"scene": "LayerLollipop", "stack": ["LayerLollipop"]}
sounds
#> {"sounds": {"$has": [{"op": "effect", "file": "lollipopmade.mp3"}]}}
# Candy and stick start 2000 above their places; the dispensers hang above the window.
find name=candySprite
#> {"nodes": [{"pos": [512, 2088], "anchor": [0.5, 0], "opacity": 220, "flip": [false, true], "size": [1024, 1024], "z": 5}]}
find name=stickSprite
#> {"nodes": [{"pos": [320, 2200], "frame": "st5.png", "z": 0}]}
find type=MenuItem
#> {"nodes": [{"frame": "dis1.png", "pos": [91, 1410], "anchor": [0.5, 1]}, {"frame": "dis2.png", "pos": [241, 1410]}, {"frame": "dis3.png", "pos": [391, 1410]}, {"frame": "dis4.png", "pos": [541, 1410]}, {"frame": "bt_Replay.png", "pos": [82, 86]}, {"frame": "bt_Done.png", "pos": [560, 70], "enabled": true}]}
find file=ready.plist
#> {"nodes": [{"pos": [512, 512], "z": 255}]}
find name=trashCan
#> {"nodes": [{"pos": [320, 84], "visible": false, "z": 255}]}
wait 1.3
find name=candySprite
#> {"nodes": [{"pos": [512, 88]}]}
find name=stickSprite
#> {"nodes": [{"pos": [320, 200]}]}
# The first dispenser starts down at 3.11 s, the last has arrived by 4.1 s, 50 above the top.
wait 1.7
find frame=dis1.png,type=MenuItem
#> {"nodes": [{"pos": [91, 1410]}]}
wait 1.2
find type=MenuItem,frame=dis4.png
#> {"nodes": [{"pos": [541, 1010], "actions": 0}]}

# Before any topping is chosen a tap places nothing and plays nothing.
dtap 320 500
frames 1
sounds
#> {"sounds": []}

# Open dispenser 1: the panel, the list in its clip, Done disabled, the scroll hint.
dtap 91 880
frames 1
sounds
#> {"sounds": [{"op": "effect", "file": "dispencer.mp3"}]}
find name=chooser
#> {"nodes": [{"class": "MaskLayer", "z": 255, "clip": [0, 3, 640, 730]}]}
find name=panel
#> {"nodes": [{"frame": "topping.png", "pos": [320, 380]}]}
find name=scrollLayer
#> {"nodes": [{"tag": 500, "pos": [0, 0]}]}
find frame=tco1.png
#> {"nodes": [{"tag": 1, "pos": [168, 600]}]}
find frame=tco8.png
#> {"nodes": [{"tag": 8, "pos": [482, -216]}]}
find name=doneItem
#> {"nodes": [{"enabled": false}]}
find name=scrollHint
#> {"nodes": [{"frame": "g-scroll.png", "pos": [320, 370], "z": 255}]}

# Dispenser 2 switches the list (Done stays disabled); tapping it again closes it.
dtap 241 880
frames 1
sounds
#> {"sounds": [{"op": "effect", "file": "dispencer.mp3"}]}
find name=scrollLayer
#> {"nodes": [{"tag": 750}]}
find frame=tc1.png
#> {"nodes": [{"pos": [88, 664]}]}
find frame=tc40.png
#> {"nodes": [{"pos": [562, -578]}]}
find frame=tco1.png
#> {"nodes": []}
find name=doneItem
#> {"nodes": [{"enabled": false}]}
dtap 241 880
frames 1
sounds
#> {"sounds": []}
find name=chooser
#> {"nodes": []}
find name=scrollHint
#> {"nodes": []}
find name=doneItem
#> {"nodes": [{"enabled": true}]}

# Scrolling dispenser 1's list: down stays at 0, up moves 1.3 times the finger, and stops at
# the list's limit; the hint goes at the first move; a scroll chooses nothing.
dtap 91 880
sounds
#> {"sounds": [{"op": "effect", "file": "dispencer.mp3"}]}
drag 320 500 320 400 4
find name=scrollLayer
#> {"nodes": [{"pos": [0, 0]}]}
find name=scrollHint
#> {"nodes": []}
drag 320 400 320 500 4
find name=scrollLayer
#> {"nodes": [{"pos": [0, 130]}]}
drag 320 200 320 800 6
find name=scrollLayer
#> {"nodes": [{"pos": [0, 500]}]}
find name=chooser
#> {"nodes": [{"class": "MaskLayer"}]}

# The held item grows to 1.1; sliding more than 10 points drops it, scrolls, and releasing on
# another item chooses nothing.
ddown 168 828
frames 5
find frame=tco3.png
#> {"nodes": [{"scale": [1.1, 1.1]}]}
dmove 168 817
dup 482 817
frames 4
find frame=tco3.png
#> {"nodes": [{"scale": [1, 1], "pos": [168, 328]}]}
find name=scrollLayer
#> {"nodes": [{"pos": [0, 485.7]}]}
sounds
#> {"sounds": []}

# Item 3 lies above the panel's clip at this scroll but is still chosen by a tap where it is.
dtap 168 814
frames 1
sounds
#> {"sounds": [{"op": "effect", "file": "itemchoose.mp3"}]}
find name=chooser
#> {"nodes": []}
find name=doneItem
#> {"nodes": [{"enabled": true}]}

# Placing sour3.png: nothing at y 40; the trash lines at 120 and 744 (the release point, not
# the can's picture) throw a fresh topping away at once. The very first placement shows the
# hint and writes help_garbage.
settings
#> {"settings": {"help_garbage": {"$absent": true}}}
dtap 300 40
frames 1
sounds
#> {"sounds": []}
dtap 300 41
frames 1
sounds
#> {"sounds": [{"op": "effect", "file": "toppingapply.mp3"}, {"op": "effect", "file": "trash.mp3"}]}
settings
#> {"settings": {"help_garbage": true}}
find frame=g-trash.png
#> {"nodes": [{"pos": [320, 260], "z": 255}]}
dtap 300 119
dtap 300 120
dtap 300 744
dtap 300 745
frames 1
sounds
#> {"sounds": [{"op": "effect", "file": "toppingapply.mp3"}, {"op": "effect", "file": "trash.mp3"}, {"op": "effect", "file": "toppingapply.mp3"}, {"op": "effect", "file": "toppingapply.mp3"}, {"op": "effect", "file": "toppingapply.mp3"}, {"op": "effect", "file": "trash.mp3"}]}
find frame=sour3.png
#> {"nodes": [{"pos": [300, 120], "z": 255}, {"pos": [300, 744], "z": 255}]}
# The hint is shown once and leaves after 4 seconds.
wait 4
find frame=g-trash.png
#> {"nodes": []}

# Dispenser 1 and 2 toppings get a fresh whole-degree rotation each; dispenser 3 and 4 ones
# are upright.
dtap 200 500
dtap 420 500
find frame=sour3.png
#> {"nodes": [{}, {}, {"pos": [200, 500], "rot": 147}, {"pos": [420, 500], "rot": 118}]}
dtap 391 880
frames 1
find frame=tf1.png
#> {"nodes": [{"pos": [172, 636]}]}
dtap 172 636
dtap 320 600
find frame=tf1.png
#> {"nodes": [{"pos": [320, 600], "rot": 0}]}
dtap 541 880
frames 1
dtap 246 664
dtap 320 300
find frame=tl2.png
#> {"nodes": [{"pos": [320, 300], "rot": 0}]}
sounds
#> {"sounds": {"$has": [{"op": "effect", "file": "itemchoose.mp3"}, {"op": "effect", "file": "toppingapply.mp3"}]}}

# Picking up: a touch on a placed topping that moves less than 24 points drags it that small
# way (the can shows) and on release stamps a new copy there.
ddown 320 300
dmove 330 310
find name=trashCan
#> {"nodes": [{"visible": true}]}
find frame=tl2.png
#> {"nodes": [{"pos": [330, 310]}]}
dup 330 310
frames 1
find name=trashCan
#> {"nodes": [{"visible": false}]}
find frame=tl2.png
#> {"nodes": [{"pos": [330, 310]}, {"pos": [330, 310]}]}
sounds
#> {"sounds": [{"op": "effect", "file": "toppingapply.mp3"}]}
# Dragged further, the newest topping under the finger goes where it is dropped, and no new
# one is placed; dropped in the trash zones it is thrown away.
drag 330 310 500 400 5
find frame=tl2.png
#> {"nodes": [{"pos": [330, 310]}, {"pos": [500, 400]}]}
drag 500 400 500 80 5
drag 330 310 330 800 5
frames 1
find frame=tl2.png
#> {"nodes": []}
sounds
#> {"sounds": [{"op": "effect", "file": "trash.mp3"}, {"op": "effect", "file": "trash.mp3"}]}

# Replay does nothing while a list is open; closed, it clears every topping, and the next tap
# places the same topping again.
dtap 91 880
tapnode frame=bt_Replay.png
frames 1
sounds
#> {"sounds": [{"op": "effect", "file": "dispencer.mp3"}]}
find frame=sour3.png
#> {"nodes": {"$len": 4}}
dtap 91 880
tapnode frame=bt_Replay.png
frames 1
sounds
#> {"sounds": [{"op": "effect", "file": "button.mp3"}]}
find frame=sour3.png
#> {"nodes": []}
find frame=tf1.png
#> {"nodes": []}
dtap 320 500
find frame=tl2.png
#> {"nodes": [{"pos": [320, 500]}]}
tapnode frame=bt_Replay.png
frames 1
sounds
#> {"sounds": [{"op": "effect", "file": "toppingapply.mp3"}, {"op": "effect", "file": "button.mp3"}]}

# A second finger is ignored while the first holds a topping; a cancelled touch lets go of it
# and hides the can.
dtap 320 500
ddown 320 500
ddown 500 300 1
dup 500 300 1
dmove 360 520
find frame=tl2.png
#> {"nodes": [{"pos": [360, 520]}]}
dcancel 360 520
find name=trashCan
#> {"nodes": [{"visible": false}]}
drag 200 300 250 250 4
find frame=tl2.png
#> {"nodes": [{"pos": [360, 520]}]}
sounds
#> {"sounds": [{"op": "effect", "file": "toppingapply.mp3"}]}

# Done is disabled while a list is open: the tap goes to the list underneath (tc20 lies under
# it) and no eating screen comes.
dtap 241 880
tapnode frame=bt_Done.png
frames 1
scene
#> {"scene": "LayerLollipop", "stack": ["LayerLollipop"]}
find name=chooser
#> {"nodes": []}
dtap 200 300
find frame=tc20.png
#> {"nodes": [{"pos": [200, 300]}]}

# Back with a list open leaves for the title screen.
dtap 241 880
back
frames 1
scene
#> {"scene": "PreMenu", "stack": ["PreMenu"]}

# A restart: the hint was shown once for this installation and is not shown again.
#! run
set stick int 3
start LayerLollipop
wait 4.2
dtap 91 880
dtap 168 600
dtap 320 500
frames 1
sounds
#> {"sounds": {"$has": [{"op": "effect", "file": "itemchoose.mp3"}, {"op": "effect", "file": "toppingapply.mp3"}]}}
find frame=sour1.png
#> {"nodes": [{"pos": [320, 500]}]}
find frame=g-trash.png
#> {"nodes": []}
settings
#> {"settings": {"help_garbage": true}}

# The clip is exactly the panel's inner area on any window shape and pixel density.
#! run --size 768x1024
set shape int 1
set flavor int 3
start LayerLollipop
wait 4.2
dtap 91 880
find name=chooser
#> {"nodes": [{"clip": [42.67, 3.2, 682.67, 778.67]}]}
#! run --size 640x960 --csf 2
set shape int 1
set flavor int 3
start LayerLollipop
wait 4.2
dtap 91 880
find name=chooser
#> {"nodes": [{"clip": [0, 3, 640, 730]}]}
#! run --size 720x1280 --csf 1.5
set shape int 1
set flavor int 3
start LayerLollipop
wait 4.2
dtap 91 880
find name=chooser
#> {"nodes": [{"clip": [0, 3.375, 720, 821.25]}]}
