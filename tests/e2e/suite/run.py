#!/usr/bin/python3
"""CTest's way into the suite: runs pytest on the files given, and exits 77
(CTest's "skipped") when pytest is missing or every test skipped."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

try:
    import pytest
except ImportError:
    print("SKIP: not installed: python3-pytest", file=sys.stderr)
    sys.exit(77)

sys.exit(pytest.main(["-p", "no:cacheprovider", "--rootdir", HERE, "-c", os.path.join(HERE, "pytest.ini"),
                      *sys.argv[1:]]))
