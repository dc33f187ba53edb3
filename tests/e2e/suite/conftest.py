"""The suite's fixtures: the session, the desktop (one driver per desktop,
parametrised where a behaviour belongs to every desktop), and the program.

Run from CTest (tests/e2e/CMakeLists.txt), which sets MYSLETKA_BINARY and the
rest; or by hand: MYSLETKA_BINARY=build/dev/reader/mysletka /usr/bin/python3
tests/e2e/suite/run.py tests/e2e/suite -k name. E2E_KEEP=1 keeps each test's
folder.
"""
import os
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
# The Python helpers beside the bash scripts, imported as modules.
sys.path.insert(1, os.path.dirname(HERE))

from drivers import DRIVERS, Unavailable, require_tools, unavailable  # noqa: E402
from harness.program import Program  # noqa: E402
from harness.session import Bus, Session  # noqa: E402


@pytest.hookimpl(tryfirst=True, hookwrapper=True)
def pytest_runtest_makereport(item, call):
    outcome = yield
    report = outcome.get_result()
    setattr(item, "report_" + report.when, report)


def pytest_sessionfinish(session, exitstatus):
    # Nothing ran and something skipped: CTest's SKIP_RETURN_CODE.
    reporter = session.config.pluginmanager.get_plugin("terminalreporter")
    if reporter is None or exitstatus != 0:
        return
    if reporter.stats.get("skipped") and not reporter.stats.get("passed"):
        session.exitstatus = 77


@pytest.fixture
def binary():
    path = os.environ.get("MYSLETKA_BINARY")
    if not path:
        pytest.fail("MYSLETKA_BINARY names no program (CTest sets it)")
    return os.path.abspath(path)


@pytest.fixture(scope="session")
def session_bus():
    """The run's private session bus; this process's own D-Bus and AT-SPI
    clients use it too."""
    bus = Bus()
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus.address
    yield bus
    bus.close()


@pytest.fixture
def session(request, session_bus):
    session = Session(keep=os.environ.get("E2E_KEEP") == "1", bus=session_bus)
    yield session
    failed = any(getattr(request.node, "report_" + w, None) is not None and
                 getattr(request.node, "report_" + w).failed for w in ("setup", "call"))
    session.failed = failed
    if failed or session.keep:
        print(f"\nthe test's files: {session.tmp}", file=sys.stderr)
    session.close()


def start_desktop(request, session, name, screen=(1024, 768), scale=1, **options):
    """A started driver of that desktop, stopped after the test; on a failure
    of the test, a screenshot of the screen in the session's folder."""
    driver_class = DRIVERS[name]
    require_tools(*driver_class.tools)
    driver = driver_class(session, screen=screen, scale=scale, **options)
    try:
        driver.start()
    except Unavailable as e:
        unavailable(f"{name}: {e}")

    def finish():
        call = getattr(request.node, "report_call", None)
        if call is not None and call.failed:
            try:
                driver.screenshot(session.path("failure.png"))
                print(f"screenshot at {session.path('failure.png')}", file=sys.stderr)
            except Exception as e:  # the desktop itself may be the fault
                print(f"no screenshot: {e}", file=sys.stderr)
        driver.stop()
    request.addfinalizer(finish)
    return driver


@pytest.fixture
def desktop(request, session):
    """The desktop the test is parametrised with (indirect), or icewm."""
    spec = getattr(request, "param", "icewm")
    if isinstance(spec, str):
        spec = {"name": spec}
    return start_desktop(request, session, **spec)


@pytest.fixture
def launch(request, session, binary):
    """launch(driver, *args, env=None, command=None): the program started on
    that desktop. Its output is checked after the test (it must print
    nothing) unless the test checked it; on a failure it is shown."""
    started = []

    def start(driver, *args, env=None, command=None, log=None, cwd=None):
        program = Program(session, driver, binary, args, env=env, command=command, cwd=cwd,
                          log=log or ("program.log" if not started else f"program-{len(started) + 1}.log"))
        started.append(program)
        return program
    yield start
    call = getattr(request.node, "report_call", None)
    failed = call is not None and call.failed
    for program in started:
        program.stop()
        if failed:
            lines = [line for line in program.output().splitlines() if not line.startswith("[")]
            print(f"--- {program.log_path}:\n" + "\n".join(lines), file=sys.stderr)
        elif call is not None and call.passed and not program.checked:
            program.check_output()
