# The coloured stirring, the spoon dipped and held moving; for timing (scene_bench --demo
# bench/stir_color.gd).
start LayerStirColor
frames 2
hold 1
drag 380 420 380 620 10
drag 380 620 380 640 175
