#!/bin/sh
# Compiles one include line with a library's include paths and tells whether the layers allow it.
# Usage: compile_probe.sh <compiler> <include dirs, ;-separated> <probe.cpp> build|refuse
compiler=$1 dirs=$2 probe=$3 expect=$4
set --
old_ifs=$IFS; IFS=';'
for dir in $dirs; do set -- "$@" "-I$dir"; done
IFS=$old_ifs
if output=$("$compiler" -std=c++20 -fsyntax-only "$@" "$probe" 2>&1); then
    [ "$expect" = build ] && exit 0
    echo "$probe compiled, but its layer must not see what it includes"; exit 1
fi
if [ "$expect" = refuse ] && echo "$output" | grep -qE "file not found|No such file"; then
    exit 0
fi
echo "$output"; exit 1
