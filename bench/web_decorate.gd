# The instant path to decorating and eating in a 1080 x 1920 window, for the web page's benchmark
# (node bench/web_bench.mjs): the juice machine held until the mold is full (its button at the
# screen's top edge, at a window point), the first stick, the timer and the unmolding, then
# toppings from three dispensers, one dragged to the trash, Done and bites.
wait 7
tapnode frame=bt_start.png
frames 1
wait 1
tapnode frame=bt_instantjuice.png
frames 2
dtap 165 460
frames 2
down 540 279
frames 250
up 540 279
frames 2
tapnode tag=1,type=Sprite
frames 14
tapnode name=nextItem
frames 1
wait 11
wait 4.5
scene
#> {"scene": "LayerLollipop"}
wait 4.2
tapnode frame=dis2.png,type=MenuItem
frames 2
drag 320 300 320 500 6
frames 2
tapnode frame=tc9.png
frames 1
dtap 250 520
dtap 390 600
dtap 320 440
dtap 430 420
frames 30
tapnode frame=dis3.png,type=MenuItem
frames 2
tapnode frame=tf1.png
dtap 270 560
dtap 370 560
tapnode frame=dis4.png,type=MenuItem
frames 1
tapnode frame=tl1.png
dtap 320 360
wait 4
ddown 430 420
dmove 400 300
dmove 360 200
dmove 330 110
frames 2
dup 330 100
frames 1
tapnode frame=bt_Done.png
frames 2
scene
#> {"scene": "LayerEat", "stack": ["LayerLollipop", "LayerEat"]}
dtap 320 320
frames 8
dtap 390 520
frames 8
dtap 250 430
wait 2
