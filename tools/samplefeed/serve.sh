#!/bin/sh
# Serves the sample promotion feed built into BUILD/samplefeed/ on http://127.0.0.1:8088/ with
# the system's nginx (apt-get install nginx). Everything the server writes (its pid file, the
# folder for request bodies) lives in BUILD/samplefeed-server/, which stop removes again:
#     tools/samplefeed/serve.sh start [BUILD]    (BUILD defaults to build/debug)
#     tools/samplefeed/serve.sh stop [BUILD]
set -eu

action=${1:-}
build=${2:-build/debug}
conf="$(cd "$(dirname "$0")" && pwd)/nginx.conf"
if [ ! -d "$build/samplefeed" ]; then
    echo "serve.sh: no $build/samplefeed: build that preset first" >&2
    exit 1
fi
state="$(cd "$build" && pwd)/samplefeed-server"

case "$action" in
start)
    mkdir -p "$state"
    nginx -p "$state/" -c "$conf" -e stderr
    echo "serving $build/samplefeed on http://127.0.0.1:8088/"
    ;;
stop)
    if [ ! -f "$state/nginx.pid" ]; then
        echo "serve.sh: not running for $build" >&2
        exit 1
    fi
    # A graceful stop: the workers finish what they serve, then the pid file goes.
    nginx -p "$state/" -c "$conf" -e stderr -s quit
    tries=0
    while [ -f "$state/nginx.pid" ] && [ "$tries" -lt 50 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    if [ -f "$state/nginx.pid" ]; then
        echo "serve.sh: nginx did not stop; its pid is in $state/nginx.pid" >&2
        exit 1
    fi
    rm -rf "$state"
    ;;
*)
    echo "usage: $0 start|stop [BUILD]" >&2
    exit 2
    ;;
esac
