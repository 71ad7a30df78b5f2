#!/bin/sh
# Runs a tool for HostToolForwarder.cpp: its output goes to EXITFILE.out and
# EXITFILE.err, then its exit code to EXITFILE.done (complete before it has that name):
#   host-tool-runner.sh EXITFILE PROGRAM [ARGUMENT...]
exitfile=$1
shift
status=0
PATH=/usr/bin:/bin "$@" >"$exitfile.out" 2>"$exitfile.err" </dev/null || status=$?
echo "$status" > "$exitfile.part"
mv "$exitfile.part" "$exitfile.done"
