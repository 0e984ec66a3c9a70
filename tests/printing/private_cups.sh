#!/bin/sh
# Starts a CUPS scheduler of its own with every file under DIR (the system's
# configuration is not touched), listening on DIR/cups.sock, with two queues
# whose backend copies each job into DIR/capture: job-N.bin (the document as
# received) and job-N.meta (title, copies, options and queue, one a line).
# Usage: private_cups.sh DIR; then CUPS_SERVER=DIR/cups.sock. Stop it with
# kill "$(cat DIR/cupsd.pid)".
set -eu
DIR=$1
mkdir -p "$DIR/etc/ppd" "$DIR/spool/tmp" "$DIR/cache" "$DIR/state" "$DIR/log" "$DIR/serverbin/backend" "$DIR/capture"
chmod 1777 "$DIR/capture"
for d in filter cgi-bin daemon monitor notifier driver; do ln -sfn "/usr/lib/cups/$d" "$DIR/serverbin/$d"; done
cat > "$DIR/serverbin/backend/capture" <<'EOB'
#!/bin/sh
# No arguments: announce the backend; else copy the job into the folder of the URI.
if [ $# -eq 0 ]; then echo 'file capture "Unknown" "Capture jobs to a folder"'; exit 0; fi
out="${DEVICE_URI#capture:}/job-$1"
if [ $# -ge 6 ]; then cat "$6" > "$out.part"; else cat > "$out.part"; fi
printf '%s\n%s\n%s\n%s\n' "$3" "$4" "$5" "$PRINTER" > "$out.meta"
chmod 644 "$out.part" "$out.meta"
mv "$out.part" "$out.bin"
EOB
chmod 755 "$DIR/serverbin/backend/capture"
cat > "$DIR/etc/cups-files.conf" <<EOC
ServerRoot $DIR/etc
RequestRoot $DIR/spool
TempDir $DIR/spool/tmp
CacheDir $DIR/cache
StateDir $DIR/state
ServerBin $DIR/serverbin
DataDir /usr/share/cups
AccessLog $DIR/log/access_log
ErrorLog $DIR/log/error_log
PageLog $DIR/log/page_log
FileDevice Yes
SystemGroup root
User lp
Group lp
EOC
cat > "$DIR/etc/cupsd.conf" <<EOC
LogLevel info
Listen $DIR/cups.sock
Browsing No
DefaultAuthType None
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOC
cupsd -f -c "$DIR/etc/cupsd.conf" -s "$DIR/etc/cups-files.conf" > "$DIR/log/cupsd.out" 2>&1 &
echo $! > "$DIR/cupsd.pid"
export CUPS_SERVER="$DIR/cups.sock"
i=0; until lpstat -r >/dev/null 2>&1; do i=$((i+1)); [ $i -lt 50 ] || { echo "cupsd did not start" >&2; exit 1; }; sleep 0.1; done
# The scheduler may answer before it takes changes: try each change a few times.
retry() { i=0; until "$@" 2>/dev/null; do i=$((i+1)); [ $i -lt 30 ] || { echo "failed: $*" >&2; exit 1; }; sleep 0.2; done; }
retry lpadmin -p Receipt-80mm -E -v "capture:$DIR/capture" -m raw
retry lpadmin -p Kitchen-58mm -E -v "capture:$DIR/capture" -m raw
retry lpadmin -d Receipt-80mm
