# Helpers of scripts/demo.

# demo_configured BUILD ADMIN: true when BUILD is a configured Ninja folder
# whose QTX_ADMIN_MODULE is ADMIN (ON or OFF).
demo_configured() {
    local build=$1 admin=$2
    [[ -f $build/build.ninja && -f $build/CMakeCache.txt ]] &&
        grep -qx "QTX_ADMIN_MODULE:BOOL=$admin" "$build/CMakeCache.txt"
}

# demo_port SERVER_DIR: the port kept in SERVER_DIR/port, or 0 (any free
# port) when none is kept yet or what is there is no port number.
demo_port() {
    local kept
    kept=$(head -n 1 "$1/port" 2>/dev/null || true)
    if [[ $kept =~ ^[0-9]{1,5}$ ]] && ((kept > 0 && kept <= 65535)); then
        echo "$kept"
    else
        echo 0
    fi
}

# demo_keep_port SERVER_DIR BASE_URL: keeps the port of BASE_URL
# (http://127.0.0.1:PORT/) in SERVER_DIR/port.
demo_keep_port() {
    local port
    port=$(sed -n 's|^https\{0,1\}://[^/]*:\([0-9]\{1,5\}\)/.*$|\1|p' <<<"$2")
    if [[ -z $port ]]; then
        echo "demo: no port in the stand-in server's address $2" >&2
        return 1
    fi
    echo "$port" >"$1/port"
}
