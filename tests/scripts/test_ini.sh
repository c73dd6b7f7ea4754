#!/usr/bin/env bash
# The demo's settings.ini update: the demo's keys are set, everything the
# user put there stays.
set -euo pipefail
source "${1:?usage: test_ini.sh SOURCE_DIR}/scripts/lib/ini.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ini="$work/settings.ini"

cat >"$ini" <<'INI'
; the user's own notes
[network]
caCertificatesFile=/home/me/ca.pem

[activation]
url=http://old.invalid/
username = someone-else
extra=kept

[remoting]
requestTimeoutSeconds=90
INI
set_ini "$ini" activation url 'http://127.0.0.1:5000/ZorvikActivationServer/activation/amfsecure/'
set_ini "$ini" activation username 'demo\channel'
set_ini "$ini" activation password 'p@ss=word'
set_ini "$ini" sync url 'http://127.0.0.1:5000/zorvik/messagebroker/amf'
# A second run changes nothing more.
set_ini "$ini" sync url 'http://127.0.0.1:5000/zorvik/messagebroker/amf'

expected=$(cat <<'INI'
; the user's own notes
[network]
caCertificatesFile=/home/me/ca.pem

[activation]
url=http://127.0.0.1:5000/ZorvikActivationServer/activation/amfsecure/
username=demo\channel
extra=kept
password=p@ss=word

[remoting]
requestTimeoutSeconds=90

[sync]
url=http://127.0.0.1:5000/zorvik/messagebroker/amf
INI
)
if [[ $(cat "$ini") != "$expected" ]]; then
    echo "FAIL: settings.ini after the demo's keys:"
    diff <(echo "$expected") "$ini" || true
    exit 1
fi

# No file yet: made with the key's section.
fresh="$work/fresh.ini"
set_ini "$fresh" sync url 'http://x/'
[[ $(cat "$fresh") == $'[sync]\nurl=http://x/' ]] || { echo "FAIL: a fresh file is [$(cat "$fresh")]"; exit 1; }
echo "set_ini: every case passed"
