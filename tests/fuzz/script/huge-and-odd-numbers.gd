frames 99999999999999
wait 1e300
tap inf nan
drag 1 2 3 4 2147483648
set k int 99999999999
find text=
rtpixel a,b=c,tag=99999999999 1 2
shot
