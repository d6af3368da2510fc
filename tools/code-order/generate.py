#!/usr/bin/env python3
"""Writes cmake/example_code_order.ld: the functions the example server runs, first those of
its start and idle, then those that serving Read, Browse and Call adds, gathered in that
order at the front of its code.

The kernel maps a program's code in blocks of several pages around each page it touches, so
code spread thinly over the whole binary keeps nearly all of it resident. Gathered, the
start and the request path fill a few blocks.

Run after building the example and the load client in build/release, or in the build folder
given (see bench/run_load.sh); needs valgrind, and the network of our own that
tools/own-network.sh makes. Stale names in the list are harmless: the linker skips what it
does not find, and a function missing from the list is only placed after the listed ones.
"""
import glob
import os
import re
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.join(REPO, sys.argv[1] if len(sys.argv) > 1 else 'build/release')
SERVER = os.path.join(BUILD, 'examples/server/travo_example_server')
CLIENT = os.path.join(BUILD, 'bench/travo_load_client')
OUTPUT = os.path.join(REPO, 'cmake/example_code_order.ld')
LOADS = [['-C', '16', '-K', '1', '--count', '2000'],
         ['--service', 'read3', '-C', '4', '-K', '1', '--count', '500'],
         ['--service', 'browse', '-C', '4', '-K', '1', '--count', '500'],
         ['--service', 'call', '-C', '4', '-K', '1', '--count', '500']]


def profile(out, with_load):
    """Runs the server under callgrind in a network namespace of its own (the port is fixed)
    until listening, idles, optionally serves the loads, then stops it with SIGTERM."""
    loads = ' '.join("'%s' %s >/dev/null 2>&1;" % (CLIENT, ' '.join(load)) for load in LOADS) if with_load else ''
    script = ("cd '%s' && "
              "{ valgrind --tool=callgrind --demangle=no --callgrind-out-file='%s' '%s' </dev/null >'%s.log' 2>&1 & } && "
              "'%s' --wait-listen --timeout-ms 60000 >/dev/null && sleep 1 && %s "
              "kill -TERM $! && wait $!") % (REPO, out, SERVER, out, CLIENT, loads)
    return subprocess.run([os.path.join(REPO, 'tools/own-network.sh'), 'sh', '-c', script]).returncode == 0 \
        and os.path.exists(out)


def functions_run(path, known):
    """The names of the server's own functions in a callgrind profile, in file order. Valgrind
    counts code outside the output section .text under no object, as it finds the
    gathered functions of a server already ordered: names are taken by whether the
    server's objects define them."""
    names, found = {}, []
    entry = re.compile(r'^c?fn=\((\d+)\)(?: (.*))?$')
    for line in open(path, errors='replace'):
        match = entry.match(line.rstrip('\n'))
        if not match:
            continue
        index, name = match.groups()
        if name is not None:
            names[index] = name
        if line.startswith('fn=') and names[index] in known and names[index] not in found:
            found.append(names[index])
    return found


def sections_of_symbols():
    """Each function symbol of the server's objects and the input section it lives in: a
    constructor or destructor runs under one name and is placed under another."""
    objects = glob.glob(os.path.join(BUILD, '**/lib*.a'), recursive=True)
    objects += glob.glob(os.path.join(BUILD, 'examples/server/CMakeFiles/travo_example_server.dir/*.o'))
    table = {}
    listing = subprocess.run(['objdump', '-t'] + objects, capture_output=True, text=True, check=True).stdout
    for line in listing.splitlines():
        fields = line.split()
        if 'F' not in fields[1:-2]:
            continue
        section = fields[fields.index('F', 1) + 1]
        if section.startswith('.text.'):
            table.setdefault(fields[-1], section)
    return table


def main():
    for binary in (SERVER, CLIENT):
        if not os.path.exists(binary):
            sys.exit('missing %s: build it first' % binary)
    work = tempfile.mkdtemp(prefix='travo-code-order.')
    sections = sections_of_symbols()
    runs = []
    for with_load in (False, True):
        # Under valgrind the start is slow and now and then fails: a few attempts.
        for attempt in range(5):
            out = os.path.join(work, 'profile.%d.%d' % (with_load, attempt))
            if profile(out, with_load) and b'Discovery' in open(out + '.log', 'rb').read():
                runs.append(functions_run(out, sections))
                break
            time.sleep(1)
        else:
            sys.exit('the server did not start under valgrind: see %s' % work)
    order = []
    for run in runs:
        for name in sorted(run):
            section = sections.get(name)
            if section and section not in order:
                order.append(section)
    with open(OUTPUT, 'w') as out:
        out.write('/* Written by tools/code-order/generate.py: the example server\'s code that its start,\n'
                  '   idle and request path run, placed first. Run it again when those change. */\n')
        out.write('SECTIONS\n{\n  .text.travo.run :\n  {\n')
        for section in order:
            out.write('    *(%s)\n' % section)
        out.write('  }\n}\nINSERT BEFORE .text;\n')
    print('%s: %d sections' % (OUTPUT, len(order)))


if __name__ == '__main__':
    main()
