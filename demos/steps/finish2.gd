# Decorating and eating, from the moment the decorating screen is on stage to the title screen:
# the candy drops in, the dispensers come down, toppings from three of them, one dragged into
# the trash, Done, bites, Replay, Back to decorating, Done again and Home.
# On its own, after a recipe and `start LayerLollipop` and `frames 1`; plays on any window shape.

# The candy and its stick drop in and wobble; the dispensers come down from the top.
wait 0.6
shot demo-shots/decorate-01-candy-dropping.png
wait 1.4
shot demo-shots/decorate-02-candy-wobbling.png
wait 2.2
scene
#> {"scene": "LayerLollipop"}
shot demo-shots/decorate-03-dispensers-down.png

# The candy dispenser's list, scrolled, and a candy chosen from it.
tapnode frame=dis2.png,type=MenuItem
frames 2
shot demo-shots/decorate-04-candy-list.png
drag 320 300 320 500 6
frames 2
shot demo-shots/decorate-05-candy-list-scrolled.png
tapnode frame=tc9.png
frames 1
find name=chooser
#> {"nodes": []}

# Candies stamped on the candy; the first one brings the trash hint.
dtap 250 520
dtap 390 600
dtap 320 440
dtap 430 420
frames 2
shot demo-shots/decorate-06-candies-and-trash-hint.png

# Eyes from the face dispenser, a letter from the letter dispenser.
tapnode frame=dis3.png,type=MenuItem
frames 2
shot demo-shots/decorate-07-face-list.png
tapnode frame=tf1.png
dtap 270 560
dtap 370 560
tapnode frame=dis4.png,type=MenuItem
frames 1
tapnode frame=tl1.png
dtap 320 360
wait 4
shot demo-shots/decorate-08-decorated.png

# One candy dragged into the trash, the can showing while it is held.
ddown 430 420
dmove 400 300
dmove 360 200
dmove 330 110
frames 2
shot demo-shots/decorate-09-dragging-to-trash.png
dup 330 100
frames 1

# Done: the decorated candy to eat, bite by bite.
tapnode frame=bt_Done.png
frames 2
scene
#> {"scene": "LayerEat", "stack": ["LayerLollipop", "LayerEat"]}
shot demo-shots/eat-01-candy.png
dtap 320 320
frames 8
dtap 390 520
frames 8
dtap 250 430
wait 0.6
shot demo-shots/eat-02-bitten.png

# Replay makes it whole again.
tapnode frame=bt_Replay.png
wait 0.4
shot demo-shots/eat-03-whole-again.png

# Back to decorating, the toppings still there; one more, then Done and Home.
tapnode frame=bt_Arrow_Backward.png
frames 2
scene
#> {"scene": "LayerLollipop", "stack": ["LayerLollipop"]}
dtap 220 640
frames 2
shot demo-shots/decorate-10-back-to-decorating.png
tapnode frame=bt_Done.png
frames 2
dtap 320 500
wait 0.4
shot demo-shots/eat-04-second-candy.png
tapnode frame=bt_Home.png
frames 2
scene
#> {"scene": "PreMenu", "stack": ["PreMenu"]}
wait 1.5
shot demo-shots/eat-05-home.png
