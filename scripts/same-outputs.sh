#!/usr/bin/env bash
# Compares the outputs of two builds: scripts/same-outputs.sh OLD_RUNTIME NEW_RUNTIME [--quick]
exec python3 "$(dirname "$0")/same_outputs.py" "$@"
