# set_ini FILE SECTION KEY VALUE: sets one key of an INI file in place and
# keeps every other line as it was, comments and the user's own keys
# included. Makes the file or the section when missing.
set_ini() {
    local file=$1 section=$2 key=$3 value=$4
    local tmp="$file.incoming"
    [[ -e $file ]] || : >"$file"
    # Through the environment: awk -v would read backslashes in the value as escapes.
    INI_SECTION="[$section]" INI_KEY="$key" INI_VALUE="$value" awk '
        function emit() { if (!done) { print ENVIRON["INI_KEY"] "=" ENVIRON["INI_VALUE"]; done = 1 } }
        function flush() { printf "%s", blanks; blanks = "" }
        function trim(s) { gsub(/^[ \t]+|[ \t\r]+$/, "", s); return s }
        # Blank lines wait, so a key added at the end of its section goes before them.
        trim($0) == "" { blanks = blanks $0 "\n"; next }
        /^[ \t]*\[/ {
            if (inside) emit()
            flush()
            inside = (trim($0) == ENVIRON["INI_SECTION"])
            if (inside) seen = 1
            print
            next
        }
        inside && index($0, "=") && trim(substr($0, 1, index($0, "=") - 1)) == ENVIRON["INI_KEY"] {
            flush()
            emit()
            next
        }
        { flush(); print }
        END {
            if (inside) emit()
            flush()
            if (!seen) { if (NR) print ""; print ENVIRON["INI_SECTION"]; emit() }
        }
    ' "$file" >"$tmp"
    mv "$tmp" "$file"
}
