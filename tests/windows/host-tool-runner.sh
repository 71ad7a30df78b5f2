#!/bin/sh
# Runs a tool for HostToolForwarder.c and then writes its exit code to EXITFILE.done
# (complete before it has that name):
#   host-tool-runner.sh EXITFILE PROGRAM [ARGUMENT...]
exitfile=$1
shift
status=0
"$@" || status=$?
echo "$status" > "$exitfile.part"
mv "$exitfile.part" "$exitfile.done"
