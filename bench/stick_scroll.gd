# The stick list scrolled up and down through its whole length, 900 frames, for the scene
# benchmark (on one render thread the list should scroll and draw in under 4 ms a frame at
# 1080 x 1920):
#   build/bin/scene_bench --size 1080x1920 --threads 1 --demo bench/stick_scroll.gd
set shape int 3
set flavor int 4
start LayerStick
frames 1
drag 320 100 320 900 60
drag 320 100 320 900 60
drag 320 100 320 900 60
drag 320 100 320 900 60
drag 320 100 320 900 60
drag 320 900 320 100 60
drag 320 900 320 100 60
drag 320 900 320 100 60
drag 320 900 320 100 60
drag 320 900 320 100 60
drag 320 100 320 900 60
drag 320 100 320 900 60
drag 320 100 320 900 60
drag 320 100 320 900 60
drag 320 100 320 900 60
