# The steps both demos share from the stick choice on, once the filled mold has been handed
# over: a stick chosen after a scroll, the timer, the unmolding, decorating, eating, Replay, Back
# to decorating and Home, with every sound checked. Its shots are named finish-NN; scripts/play
# files them under the demo that took them.

# The 37 sticks, the list at the top.
scene
#> {"scene": "LayerStick"}
# From here on every sound is checked.
sounds
frames 2
shot demo-shots/finish-01-sticks-top.png
hold 1

# Scrolled to the end: sticks 30 to 37.
drag 320 100 320 900 30
drag 320 100 320 900 30
drag 320 100 320 900 30
drag 320 100 320 900 30
drag 320 100 320 900 30
find name=scrollLayer
#> {"nodes": [{"pos": [0, 3500]}]}
shot demo-shots/finish-02-sticks-end.png
hold 1

# A little back up, and stick 33 chosen: it slides out of its row and Next comes in.
drag 320 500 320 380 12
dtap 320 424
frames 14
find type=Sprite,tag=33
#> {"nodes": [{"pos": [240, -2956]}]}
shot demo-shots/finish-03-stick-chosen.png
hold 1
tapnode name=nextItem
frames 1
settings
#> {"settings": {"stick": 33}}
# The tap on the stick, Next, and the timer preloading the last steps' sounds as it is built.
sounds
#> {"sounds": [{"op": "effect", "file": "button.mp3", "loop": false}, {"op": "effect", "file": "itemchoose.mp3", "loop": false}, {"op": "preload", "file": "timer.mp3"}, {"op": "preload", "file": "lollipopmade.mp3"}, {"op": "preload", "file": "eat.mp3"}, {"op": "preload", "file": "toppingapply.mp3"}, {"op": "preload", "file": "trash.mp3"}, {"op": "preload", "file": "coating.mp3"}, {"op": "effect", "file": "timer.mp3", "loop": false}]}

# The timer: the arm turns back to 0 in 8.2 seconds, the candy sets for 11.
scene
#> {"scene": "LayerTimer"}
frames 2
shot demo-shots/finish-04-timer-start.png
hold 1
wait 8.2
find name=timerArm
#> {"nodes": [{"rot": 0}]}
shot demo-shots/finish-05-timer-end.png
hold 1
wait 2.8
scene
#> {"scene": "LayerPopout"}

# The candy wobbles in its mold and jumps out with its stick.
wait 2.9
shot demo-shots/finish-06-candy-jumping.png
hold 1
wait 1.6
scene
#> {"scene": "LayerLollipop"}
# The timer and the unmolding play nothing more; decorating plays its sound as it is built.
sounds
#> {"sounds": [{"op": "effect", "file": "lollipopmade.mp3", "loop": false}]}

# The candy and its stick drop in and wobble; the dispensers come down from the top.
wait 0.6
shot demo-shots/finish-07-decorate-candy-dropping.png
hold 1
wait 1.4
shot demo-shots/finish-08-decorate-candy-wobbling.png
hold 1
wait 2.2
scene
#> {"scene": "LayerLollipop"}
shot demo-shots/finish-09-decorate-dispensers-down.png
hold 1

# The candy dispenser's list, scrolled, and a candy chosen from it.
tapnode frame=dis2.png,type=MenuItem
frames 2
shot demo-shots/finish-10-decorate-candy-list.png
hold 1
drag 320 300 320 500 6
frames 2
shot demo-shots/finish-11-decorate-candy-list-scrolled.png
hold 1
tapnode frame=tc9.png
frames 1
find name=chooser
#> {"nodes": []}
sounds
#> {"sounds": [{"op": "effect", "file": "dispencer.mp3", "loop": false}, {"op": "effect", "file": "itemchoose.mp3", "loop": false}]}

# Candies stamped on the candy; the first one brings the trash hint.
dtap 250 520
dtap 390 600
dtap 320 440
dtap 430 420
frames 2
# One sound a topping; the first placement writes help_garbage.
sounds
#> {"sounds": [{"op": "effect", "file": "toppingapply.mp3", "loop": false}, {"op": "effect", "file": "toppingapply.mp3", "loop": false}, {"op": "effect", "file": "toppingapply.mp3", "loop": false}, {"op": "effect", "file": "toppingapply.mp3", "loop": false}]}
settings
#> {"settings": {"help_garbage": true}}
shot demo-shots/finish-12-decorate-candies-and-trash-hint.png
hold 1

# Eyes from the face dispenser, a letter from the letter dispenser.
tapnode frame=dis3.png,type=MenuItem
frames 2
shot demo-shots/finish-13-decorate-face-list.png
hold 1
tapnode frame=tf1.png
dtap 270 560
dtap 370 560
tapnode frame=dis4.png,type=MenuItem
frames 1
tapnode frame=tl1.png
dtap 320 360
wait 4
shot demo-shots/finish-14-decorate-decorated.png
hold 1

# One candy dragged into the trash, the can showing while it is held.
ddown 430 420
dmove 400 300
dmove 360 200
dmove 330 110
frames 2
shot demo-shots/finish-15-decorate-dragging-to-trash.png
hold 1
dup 330 100
frames 1
# Two more choosers and placements, and the trash.
sounds
#> {"sounds": [{"op": "effect", "file": "dispencer.mp3", "loop": false}, {"op": "effect", "file": "itemchoose.mp3", "loop": false}, {"op": "effect", "file": "toppingapply.mp3", "loop": false}, {"op": "effect", "file": "toppingapply.mp3", "loop": false}, {"op": "effect", "file": "dispencer.mp3", "loop": false}, {"op": "effect", "file": "itemchoose.mp3", "loop": false}, {"op": "effect", "file": "toppingapply.mp3", "loop": false}, {"op": "effect", "file": "trash.mp3", "loop": false}]}

# Done: the decorated candy to eat, bite by bite.
tapnode frame=bt_Done.png
frames 2
scene
#> {"scene": "LayerEat", "stack": ["LayerLollipop", "LayerEat"]}
shot demo-shots/finish-16-eat-candy.png
hold 1
dtap 320 320
frames 8
dtap 390 520
frames 8
dtap 250 430
wait 0.6
# Done, then a sound a bite.
sounds
#> {"sounds": [{"op": "effect", "file": "button.mp3", "loop": false}, {"op": "effect", "file": "eat.mp3", "loop": false}, {"op": "effect", "file": "eat.mp3", "loop": false}, {"op": "effect", "file": "eat.mp3", "loop": false}]}
shot demo-shots/finish-17-eat-bitten.png
hold 1

# Replay makes it whole again.
tapnode frame=bt_Replay.png
wait 0.4
sounds
#> {"sounds": [{"op": "effect", "file": "button.mp3", "loop": false}]}
shot demo-shots/finish-18-eat-whole-again.png
hold 1

# Back to decorating, the toppings still there; one more, then Done and Home.
tapnode frame=bt_Arrow_Backward.png
frames 2
scene
#> {"scene": "LayerLollipop", "stack": ["LayerLollipop"]}
# Back is silent.
sounds
#> {"sounds": []}
dtap 220 640
frames 2
shot demo-shots/finish-19-decorate-back-to-decorating.png
hold 1
tapnode frame=bt_Done.png
frames 2
dtap 320 500
wait 0.4
shot demo-shots/finish-20-eat-second-candy.png
hold 1
tapnode frame=bt_Home.png
frames 2
scene
#> {"scene": "PreMenu", "stack": ["PreMenu"]}
# A topping, Done and a bite; Home is silent, and the title slides its buttons in and sets the
# music, which played on all the way, back to full.
sounds
#> {"sounds": [{"op": "effect", "file": "toppingapply.mp3", "loop": false}, {"op": "effect", "file": "button.mp3", "loop": false}, {"op": "effect", "file": "eat.mp3", "loop": false}, {"op": "effect", "file": "move.mp3", "loop": false}, {"op": "volume", "value": 1}], "music": {"playing": true, "file": "music.mp3", "volume": 1}}
wait 1.5
shot demo-shots/finish-21-home.png
hold 1
