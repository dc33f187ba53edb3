# Sourced by a screen-reader test after lib.sh, with LOG set to Orca's debug
# file: what Orca said, and checks on it.

# Every utterance in the log, one a line, without Orca's voice settings.
utterances() {
    grep -a "SPEECH OUTPUT: '" "$LOG" 2>/dev/null |
        sed -e "s/^.*SPEECH OUTPUT: '//" -e "s/' *{.*\$//" -e "s/'\$//" -e 's/^ *//' -e 's/ *$//'
}
MARK=0
since_mark() { utterances | tail -n +$((MARK + 1)); }

# said_in_order PATTERN...: the utterances since the mark include these, in
# this order; a pattern is a whole utterance (Orca adds a full stop to text
# that does not end in one), or an extended regular expression after "~".
said_in_order() {
    local -a heard
    mapfile -t heard < <(since_mark)
    local i=0 pattern text
    for pattern in "$@"; do
        while [ $i -lt ${#heard[@]} ]; do
            text=${heard[i]}
            i=$((i + 1))
            if [[ $pattern == "~"* ]]; then
                grep -qxE -- "${pattern#"~"}" <<<"$text" && continue 2
            elif [ "$text" = "$pattern" ] || [ "$text" = "$pattern." ]; then
                continue 2
            fi
        done
        return 1
    done
}

# act KEYS...: presses the keys; what Orca says (and logs) from here on is
# checked next.
act() {
    MARK=$(utterances | wc -l)
    LOG_MARK=$(wc -l <"$LOG")
    xdotool key --delay 100 "$@"
}

hears() {
    wait_for "${HEAR_TIMEOUT:-20}" said_in_order "$@" ||
        fail "Orca did not say: $(printf "'%s' " "$@")
it said: $(since_mark | sed "s/.*/'&'/" | tr '\n' ' ')"
}

# hears_list LABEL SIZE ITEM [FIRST...]: the patterns FIRST, then a list by its
# label and its number of items (Orca 43 says them one after the other, Orca 48
# in one utterance), then its current item.
list_said() {
    said_in_order "${@:4}" "~$1 List with $2 items\.?" "$3" ||
        said_in_order "${@:4}" "$1" "~List with $2 items\.?" "$3"
}
hears_list() {
    wait_for 20 list_said "$@" ||
        fail "Orca did not say the list '$1' with $2 items and '$3'
it said: $(since_mark | sed "s/.*/'&'/" | tr '\n' ' ')"
}

never_said() {
    ! since_mark | grep -qxF -e "$1" -e "$1." || fail "Orca said '$1'"
}

# line N FILE: line N of a page as Orca reads it ("blank" when empty).
line() {
    local text
    text=$(sed -n "${1}p" "$2" | sed -e 's/^ *//' -e 's/ *$//')
    echo "${text:-blank}"
}

# find_box_opens: Ctrl+F opens the find box with the keyboard in its field, and
# Orca knows it. Orca 43 says the field as the box opens. Orca 48, when the key
# press reaches it only after the box has opened, takes its focus there without
# a word, and its log says so: then its "where am I" (KP_Enter) must say it.
focus_on_field() { # prints whether Orca said the move (True, False), since the mark
    tail -n +"$((LOG_MARK + 1))" "$LOG" |
        sed -n "s/.*Changing locus\(OfFocus\| of focus\) from .* to \[text\(: '\| | \)Что:'\{0,1\}\]\. Notify: \([A-Za-z]*\).*/\3/p" |
        tail -n1 | grep .
}
find_box_opens() {
    act ctrl+f
    hears "Найти dialog"
    wait_for 20 focus_on_field || fail "Orca's focus did not go to the find box's field"
    if [ "$(focus_on_field)" = True ]; then
        hears "Найти dialog" "Что: text"
    else
        act KP_Enter
        hears "Что: text"
    fi
}

# Qt's bridge reports a key event the screen reader did not answer in time,
# as Orca on a loaded machine may not: the desktop's, not the program's.
PROGRAM_LOG_ALLOWED+=('QSpiApplication::keyEventError +"org\.freedesktop\.DBus\.Error\.NoReply" .*'
    'QSpiApplication::notifyKeyboardListenerCallback with no queued key called')

