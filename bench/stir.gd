# The stirring screen as the from-scratch demo stirs it, started on its own; for timing the
# turning liquid (scene_bench --demo bench/stir.gd).
start LayerStir
frames 2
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
hold 1
dup 440 620
drag 440 620 440 640 120
frames 10
hold 1
tapnode frame=bt_Next.png
frames 1
