# A contents file on a full disk: the entries are lost, so the run says so and ends
# with status 3, after writing all of the formatted output. As root the full device is
# a node of the case's own, so that a fault that replaced the file instead of writing
# to it could never replace the system's /dev/full.
full=/dev/full
if [[ $(id -u) == 0 ]] && mknod -m 666 full-device c 1 7 2>/dev/null &&
  (: >full-device) 2>/dev/null; then
  full=full-device
fi
printf '%s\n' "$full" >device-name
printf '.file %s\n.hl 1 Start\nafter\n' "$full" >doc.txt
