# The whole game from scratch, from the first logo to eating and home again, with a screenshot
# of every step (and of the choosers held, mid-drag and after a choice): the recipe, the pot
# fill, a stick, the timer, the unmolding, decorating, eating, Replay, Back to decorating and
# Home. The checks on the way cover the scenes, the settings and every sound after the fill.
#   gumdrop --headless --script demos/from-scratch.gd     (the shots land in demo-shots/)
#   gumdrop --script demos/from-scratch.gd                (the same in a window, with sound)
# Lines starting with #> are the answers the tests expect.

# The logo splash, then the title screen.
frames 2
wait 2
shot demo-shots/from-scratch-01-logo.png
hold 1
wait 3.2
scene
#> {"scene": "PreMenu"}
wait 1.4
shot demo-shots/from-scratch-02-title.png
hold 1

# Start, then the from-scratch path.
tapnode frame=bt_start.png
frames 1
wait 1
shot demo-shots/from-scratch-03-path-choice.png
hold 1
tapnode frame=bt_fromscratch.png
frames 2
scene
#> {"scene": "LayerShape"}
shot demo-shots/from-scratch-04-mold-chooser.png
hold 1

# A mold held (it grows, stars burst), dragged away (a drag chooses nothing), then chosen.
ddown 475 460
frames 10
shot demo-shots/from-scratch-05-mold-held.png
hold 1
dmove 475 520
frames 10
shot demo-shots/from-scratch-06-mold-mid-drag.png
hold 1
dup 475 520
frames 2
dtap 475 460
frames 1
shot demo-shots/from-scratch-07-mold-chosen.png
frames 1
scene
#> {"scene": "LayerSugar"}
settings
#> {"settings": {"gameType": 2, "shape": 4}}

# The gelatin: the cup dragged over the pot and let go.
frames 2
shot demo-shots/from-scratch-08-gelatin.png
hold 1
ddown 416 760
dmove 380 700
dmove 330 640
frames 2
shot demo-shots/from-scratch-09-gelatin-mid-drag.png
hold 1
dmove 300 620
dup 300 620
wait 0.9
shot demo-shots/from-scratch-10-gelatin-poured.png
hold 1
wait 2.2
scene
#> {"scene": "LayerWater"}

# The water slides in and is poured onto the gelatin.
frames 30
shot demo-shots/from-scratch-11-water-sliding-in.png
wait 1
drag 416 760 300 620 10
wait 0.6
shot demo-shots/from-scratch-12-water-poured.png
hold 1
wait 1.5
scene
#> {"scene": "LayerStir"}

# Stirring: the spoon dips into the pot and goes round until the Next arrow comes.
frames 2
shot demo-shots/from-scratch-13-stir.png
hold 1
drag 380 420 380 620 10
ddown 380 620
dmove 440 620
frames 1
dmove 439 627
frames 1
dmove 438 634
frames 1
dmove 435 641
frames 1
dmove 432 648
frames 1
dmove 428 655
frames 1
dmove 423 660
frames 1
dmove 418 666
frames 1
dmove 412 670
frames 1
dmove 405 674
frames 1
dmove 398 676
frames 1
dmove 391 678
frames 1
dmove 384 679
frames 1
dmove 377 679
frames 1
dmove 370 679
frames 1
dmove 363 677
frames 1
dmove 356 674
frames 1
dmove 349 671
frames 1
dmove 343 666
frames 1
dmove 337 661
frames 1
dmove 332 655
frames 1
dmove 328 649
frames 1
dmove 325 642
frames 1
dmove 323 635
frames 1
dmove 321 628
frames 1
dmove 321 620
frames 1
dmove 321 614
frames 1
dmove 322 607
frames 1
dmove 324 599
frames 1
dmove 327 593
frames 1
dmove 331 586
frames 1
dmove 336 580
frames 1
dmove 341 575
frames 1
dmove 347 571
frames 1
dmove 354 567
frames 1
dmove 361 564
frames 1
dmove 368 562
frames 1
dmove 375 561
frames 1
dmove 382 561
frames 1
dmove 389 561
frames 1
dmove 397 563
frames 1
dmove 404 566
frames 1
dmove 410 569
frames 1
dmove 416 573
frames 1
dmove 422 578
frames 1
dmove 427 584
frames 1
dmove 431 590
frames 1
dmove 435 597
frames 1
dmove 437 604
frames 1
dmove 439 611
frames 1
dmove 439 619
frames 1
dmove 439 625
frames 1
dmove 438 632
frames 1
dmove 436 640
frames 1
dmove 433 647
frames 1
dmove 429 653
frames 1
dmove 425 659
frames 1
dmove 419 664
frames 1
dmove 414 669
frames 1
dmove 407 673
frames 1
shot demo-shots/from-scratch-14-stirring.png
hold 1
dup 440 620
drag 440 620 440 640 120
frames 10
find type=MenuItem,frame=bt_Next.png
#> {"nodes": {"$len": 1}}
shot demo-shots/from-scratch-15-stirred-next.png
hold 1
tapnode frame=bt_Next.png
frames 1
scene
#> {"scene": "LayerFlavor"}

# The flavor chooser: a flavor held, then chosen (stars burst on the choice).
frames 2
shot demo-shots/from-scratch-16-flavor-chooser.png
hold 1
ddown 430 600
frames 10
shot demo-shots/from-scratch-17-flavor-held.png
hold 1
dup 430 600
shot demo-shots/from-scratch-18-flavor-chosen.png
frames 1
settings
#> {"settings": {"flavor": 5}}
scene
#> {"scene": "LayerSlice"}

# Slicing: fruit of the chosen flavor flies up every 0.7 seconds from y -100; a finger moving
# along a row at y -37 three frames after each launch slices every new fruit.
ddown 0 -37
frames 44
dmove 0 -37
dmove 80 -37
dmove 160 -37
dmove 240 -37
dmove 320 -37
dmove 400 -37
dmove 480 -37
dmove 560 -37
dmove 640 -37
frames 42
dmove 0 -37
dmove 80 -37
dmove 160 -37
dmove 240 -37
dmove 320 -37
dmove 400 -37
dmove 480 -37
dmove 560 -37
dmove 640 -37
frames 12
shot demo-shots/from-scratch-19-slices.png
hold 1
frames 30
dmove 0 -37
dmove 80 -37
dmove 160 -37
dmove 240 -37
dmove 320 -37
dmove 400 -37
dmove 480 -37
dmove 560 -37
dmove 640 -37
frames 42
dmove 0 -37
dmove 80 -37
dmove 160 -37
dmove 240 -37
dmove 320 -37
dmove 400 -37
dmove 480 -37
dmove 560 -37
dmove 640 -37
frames 42
dmove 0 -37
dmove 80 -37
dmove 160 -37
dmove 240 -37
dmove 320 -37
dmove 400 -37
dmove 480 -37
dmove 560 -37
dmove 640 -37
frames 42
dmove 0 -37
dmove 80 -37
dmove 160 -37
dmove 240 -37
dmove 320 -37
dmove 400 -37
dmove 480 -37
dmove 560 -37
dmove 640 -37
frames 42
dmove 0 -37
dmove 80 -37
dmove 160 -37
dmove 240 -37
dmove 320 -37
dmove 400 -37
dmove 480 -37
dmove 560 -37
dmove 640 -37
frames 42
dmove 0 -37
dmove 80 -37
dmove 160 -37
dmove 240 -37
dmove 320 -37
dmove 400 -37
dmove 480 -37
dmove 560 -37
dmove 640 -37
frames 42
dmove 0 -37
dmove 80 -37
dmove 160 -37
dmove 240 -37
dmove 320 -37
dmove 400 -37
dmove 480 -37
dmove 560 -37
dmove 640 -37
frames 42
dmove 0 -37
dmove 80 -37
dmove 160 -37
dmove 240 -37
dmove 320 -37
dmove 400 -37
dmove 480 -37
dmove 560 -37
dmove 640 -37
frames 42
dmove 0 -37
dmove 80 -37
dmove 160 -37
dmove 240 -37
dmove 320 -37
dmove 400 -37
dmove 480 -37
dmove 560 -37
dmove 640 -37
frames 42
dmove 0 -37
dmove 80 -37
dmove 160 -37
dmove 240 -37
dmove 320 -37
dmove 400 -37
dmove 480 -37
dmove 560 -37
dmove 640 -37
frames 42
dmove 0 -37
dmove 80 -37
dmove 160 -37
dmove 240 -37
dmove 320 -37
dmove 400 -37
dmove 480 -37
dmove 560 -37
dmove 640 -37
frames 42
dmove 0 -37
dmove 80 -37
dmove 160 -37
dmove 240 -37
dmove 320 -37
dmove 400 -37
dmove 480 -37
dmove 560 -37
dmove 640 -37
frames 20
shot demo-shots/from-scratch-20-last-slice.png
hold 1
dup 640 -37
wait 2
scene
#> {"scene": "LayerStirColor"}

# Stirring again, in the flavor's colour, up to the Next arrow; Next hands over to the pot fill.
frames 2
shot demo-shots/from-scratch-21-stir-colour.png
hold 1
drag 380 420 380 620 10
drag 380 620 380 640 175
frames 10
shot demo-shots/from-scratch-22-stir-colour-next.png
hold 1
tapnode frame=bt_Next.png
frames 1
scene
#> {"scene": "LayerFill", "stack": ["LayerFill"]}
shot demo-shots/from-scratch-23-pot-fill.png
log
#> {"log": {"$has": ["Chosen shape : 4", "going to layer sugar", "Chosen flavor : 5"]}}

# The pot fill: the mold fills by itself from the bottom up while the pot's liquid sinks; after
# 640 frames the filled mold goes to the stick choice.
hold 1
wait 4
shot demo-shots/from-scratch-24-filling.png
hold 1
wait 4
shot demo-shots/from-scratch-25-almost-full.png
hold 1
wait 2.7
scene
#> {"scene": "LayerStick", "stack": ["LayerStick"]}
shot demo-shots/from-scratch-26-handed-over.png
hold 1
held moldTexture
#> {"nodes": [{"type": "RenderTexture", "pos": [512, 512], "scale": [1, 1], "size": [1024, 1024]}]}

# From the stick choice on, both paths play the same steps.
include steps/finish.gd
