# Loaded by Orca's Python in the screen-reader test. Orca writes its debug file
# through a block buffer, so its last utterances would reach the file only
# after many more: open that one file line-buffered.
import builtins
import os

_log = os.environ.get("MYSLETKA_ORCA_LOG")
_open = builtins.open


def _open_line_buffered(file, mode="r", *args, **kwargs):
    if _log and file == _log and "b" not in mode and not args and "buffering" not in kwargs:
        kwargs["buffering"] = 1
    return _open(file, mode, *args, **kwargs)


builtins.open = _open_line_buffered
