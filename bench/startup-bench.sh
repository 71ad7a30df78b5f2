#!/bin/sh
# Start-up time of Lexdesk with the example project loaded, against Lexfuse starting
# without a file, measured in one run with the programs alternating (the machine's speed
# drifts). Goal: Lexdesk takes no more than 1.5 times as long as Lexfuse.
#
# usage: bench/startup-bench.sh [RUNS]
#   RUNS   timed runs per program after one warm-up each, default 15
# BIN      the folder of the programs, default build/bin
#
# A run is timed from the process start to the line "ready" that a program writes when
# LEXMINT_STARTUP_PROBE is set: its main window is shown and painted, and its start-up
# work is done (Lexdesk: the project's settings loaded and every translation checked
# for completeness; Lexfuse: its window up, asking for the translation). The programs
# then end; their ending is not timed.
#
# Lexdesk runs on a fresh copy of examples/ with a settings folder of its own that names
# that copy as the last project and a text editor, as after a first run. Both programs
# use the display in DISPLAY; without one, a private Xvfb server is started (the
# package xvfb). Not part of the tests.
set -eu
cd "$(dirname "$0")/.."
export BIN="${BIN:-build/bin}"
export RUNS="${1:-15}"

for p in lexdesk lexfuse; do
    [ -x "$BIN/$p" ] || { echo "no $p in $BIN (build it first)" >&2; exit 1; }
done
command -v python3 >/dev/null || { echo "python3 is needed to take the times" >&2; exit 1; }

xvfb=""
if [ -z "${DISPLAY-}" ]; then
    command -v Xvfb >/dev/null || { echo "no DISPLAY and no Xvfb to start one" >&2; exit 1; }
    for n in $(seq 90 120); do [ -e "/tmp/.X$n-lock" ] || break; done
    Xvfb ":$n" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null || true' EXIT INT TERM
    export DISPLAY=":$n"
    sleep 1
fi

python3 - <<'EOF'
import os, shutil, statistics, subprocess, tempfile, time

bin_dir, runs = os.environ["BIN"], int(os.environ["RUNS"])
tmp = tempfile.mkdtemp()
project = os.path.join(tmp, "example")
shutil.copytree("examples", project)
config = os.path.join(tmp, "config")
os.makedirs(os.path.join(config, "Lexdesk"))
with open(os.path.join(config, "Lexdesk", "lexdesk.ini"), "w") as f:
    f.write(f"[Config]\r\nLastDir={project}\r\nEditor=/bin/cat\r\n")
env = dict(os.environ, LEXMINT_STARTUP_PROBE="1", XDG_CONFIG_HOME=config)
env.pop("QT_QPA_PLATFORM", None)
programs = {
    "lexdesk": [os.path.join(bin_dir, "lexdesk")],
    "lexfuse": [os.path.join(bin_dir, "lexfuse")],
}
times = {name: [] for name in programs}

def start(name):
    """Seconds from the process start to its "ready" line."""
    begin = time.perf_counter()
    proc = subprocess.Popen(programs[name], stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    line = proc.stdout.readline()
    elapsed = time.perf_counter() - begin
    try:
        proc.wait(timeout=30)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    if line.strip() != b"ready":
        raise SystemExit(f"{name} did not report ready:\n{proc.stderr.read().decode(errors='replace')}")
    proc.stderr.close()
    proc.stdout.close()
    return elapsed

try:
    for name in programs:   # warm-up: file cache, shared libraries, fonts
        start(name)
    for _ in range(runs):
        for name in programs:
            times[name].append(start(name))
finally:
    shutil.rmtree(tmp, ignore_errors=True)

print(f"{runs} runs each, alternating, display {os.environ['DISPLAY']}")
row = "{:<40} {:>10} {:>10} {:>10}"
print(row.format("program", "median ms", "best ms", "worst ms"))
for name, label in (("lexdesk", "lexdesk (example project loaded)"), ("lexfuse", "lexfuse (no file)")):
    t = times[name]
    print(row.format(label, f"{statistics.median(t) * 1000:.0f}", f"{min(t) * 1000:.0f}", f"{max(t) * 1000:.0f}"))
ratio = statistics.median(times["lexdesk"]) / statistics.median(times["lexfuse"])
print(f"lexdesk / lexfuse (median): {ratio:.2f} (goal: at most 1.50)")
EOF
