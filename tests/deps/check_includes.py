#!/usr/bin/env python3
"""Checks that every folder includes only what it declares.

A folder with a CMakeLists.txt that makes a target (nv_add_library,
nv_add_test, nv_add_bench, add_executable) may include, from the repository root:
  - its own headers;
  - headers of the targets its CMake file names as dependencies (DEPS,
    PUBLIC_DEPS, target_link_libraries);
  - C++ standard library headers.
Only folders under platform/ may include Qt or system headers; test and
benchmark folders may include system headers (they drive real parts), and
Qt headers when they link Qt themselves. Test folders may also include the
shared test helpers under tests/, and the headers of everything the
targets they link stand on (a test drives its subject through what it
exposes).

The root CMakeLists.txt lists every library folder in NORVANE_FOLDERS
after the folders it depends on (bottom-up, the order they are built in).

No core target links the GUI: the link closure of a folder named ".../core",
or of one of the other cores below the controls (NO_GUI_FOLDERS), never
reaches platform/gui, so the rules of every feature build and run without
a window system.

Usage: check_includes.py <root> [--expect <file>]
Prints one line per violation and exits 1 when there is any; with --expect
the printed lines must be exactly those of the file (the self-test).
"""
import os
import re
import sys

STD_HEADERS = set('''
algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono cinttypes
climits clocale cmath codecvt compare complex concepts condition_variable coroutine csetjmp csignal cstdarg
cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution expected filesystem
format forward_list fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator
latch limits list locale map memory memory_resource mutex new numbers numeric optional ostream queue random
ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept
stop_token streambuf string string_view syncstream system_error thread tuple type_traits typeindex typeinfo
unordered_map unordered_set utility valarray variant vector version
'''.split())

# The folders below the controls that are cores without the "core" name.
NO_GUI_FOLDERS = {'editor/base', 'comm/base', 'shell/maths', 'geometry'}
GUI_FOLDER = 'platform/gui'

SKIP_DIRS = {'.git', '__pycache__'}
SOURCE_EXT = ('.h', '.hpp', '.cpp', '.cc')
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
# nv_add_library(t DEPS ...), nv_add_test(t DEPS ...), nv_add_bench(t files DEPS ...), add_executable(t ...),
# target_link_libraries(t [PRIVATE|PUBLIC|INTERFACE] ...).
CALL = re.compile(r'\b(nv_add_library|nv_add_test|nv_add_bench|add_executable|target_link_libraries)\s*\(([^)]*)\)', re.S)
KEYWORDS = {'DEPS', 'PUBLIC_DEPS', 'EXCLUDE', 'PRIVATE', 'PUBLIC', 'INTERFACE', 'RUN_ALONE'}


def skipped(rel, excluded):
    parts = rel.split('/')
    return (any(p in SKIP_DIRS or p.startswith('build') for p in parts)
            or any(rel == e or rel.startswith(e + '/') for e in excluded))


def read_folders(root, excluded):
    """folder -> {'targets': set, 'deps': set}; target -> folder (libraries only)."""
    folders, library_folder = {}, {}
    for dirpath, dirnames, filenames in os.walk(root):
        rel = os.path.relpath(dirpath, root).replace(os.sep, '/')
        rel = '' if rel == '.' else rel
        dirnames[:] = sorted(d for d in dirnames if not skipped((rel + '/' + d).lstrip('/'), excluded))
        if 'CMakeLists.txt' not in filenames or rel == '':
            continue
        text = open(os.path.join(dirpath, 'CMakeLists.txt'), encoding='utf-8').read()
        text = re.sub(r'#[^\n]*', '', text)
        info = {'targets': set(), 'deps': set()}
        for kind, args in CALL.findall(text):
            words = args.split()
            if not words:
                continue
            target = words[0]
            if kind != 'target_link_libraries':
                info['targets'].add(target)
                if kind == 'nv_add_library':
                    library_folder[target] = rel
            if kind == 'add_executable':
                continue
            quoted = False
            for w in words[1:]:
                if w.startswith('"'):
                    quoted = not w.endswith('"') or len(w) == 1
                    continue
                if quoted:
                    quoted = not w.endswith('"')
                    continue
                if w not in KEYWORDS and not w.startswith('${') and not w.endswith(('.cpp', '.h')):
                    info['deps'].add(w)
        if info['targets']:
            folders[rel] = info
    return folders, library_folder


def owner(folders, rel_file):
    """The folder that owns a source file: the nearest one with a target."""
    d = os.path.dirname(rel_file)
    while d:
        if d in folders:
            return d
        d = os.path.dirname(d)
    return None


def closure(folders, library_folder, declared):
    """Every library folder reachable from the declared ones."""
    seen, todo = set(), list(declared)
    while todo:
        f = todo.pop()
        if f in seen:
            continue
        seen.add(f)
        todo.extend(library_folder[d] for d in folders.get(f, {'deps': ()})['deps'] if d in library_folder)
    return seen


def gui_links(folders, library_folder):
    """A line for every core folder whose link closure reaches platform/gui,
    naming the chain of targets that gets it there."""
    problems = []
    for folder in sorted(folders):
        if folder.startswith(('platform/', 'tests/', 'bench')):
            continue
        if not (folder.endswith('/core') or folder == 'core' or folder in NO_GUI_FOLDERS):
            continue
        # Breadth first, so the chain reported is a shortest one.
        chain = {folder: []}
        todo = [folder]
        while todo:
            f = todo.pop(0)
            if f == GUI_FOLDER:
                break
            for d in sorted(folders.get(f, {'deps': ()})['deps']):
                g = library_folder.get(d)
                if g is not None and g not in chain:
                    chain[g] = chain[f] + [d]
                    todo.append(g)
        if GUI_FOLDER in chain:
            problems.append('%s: a core links the GUI through %s' % (folder, ' -> '.join(chain[GUI_FOLDER])))
    return problems


def folder_order(root, folders, library_folder):
    """The root CMakeLists.txt builds the folders of NORVANE_FOLDERS in the
    order listed: a line for every library folder missing there, and for
    every folder listed before one it depends on. A listed folder that does
    not exist yet is fine (a feature still to come)."""
    path = os.path.join(root, 'CMakeLists.txt')
    if not os.path.isfile(path):
        return []
    text = re.sub(r'#[^\n]*', '', open(path, encoding='utf-8').read())
    m = re.search(r'\bset\s*\(\s*NORVANE_FOLDERS\b([^)]*)\)', text)
    if not m:
        return []
    listed = m.group(1).split()
    place = {f: i for i, f in enumerate(listed)}
    problems = []
    for folder in sorted(set(library_folder.values())):
        if folder not in place:
            problems.append('CMakeLists.txt: %s is not in NORVANE_FOLDERS' % folder)
            continue
        for d in sorted(folders[folder]['deps']):
            g = library_folder.get(d)
            if g is not None and g in place and place[g] > place[folder]:
                problems.append('CMakeLists.txt: %s comes before %s, which it depends on' % (folder, g))
    return problems


def check(root, excluded):
    folders, library_folder = read_folders(root, excluded)
    problems = gui_links(folders, library_folder) + folder_order(root, folders, library_folder)
    for dirpath, dirnames, filenames in os.walk(root):
        rel_dir = os.path.relpath(dirpath, root).replace(os.sep, '/')
        rel_dir = '' if rel_dir == '.' else rel_dir
        dirnames[:] = sorted(d for d in dirnames if not skipped((rel_dir + '/' + d).lstrip('/'), excluded))
        for name in sorted(filenames):
            if not name.endswith(SOURCE_EXT):
                continue
            rel = (rel_dir + '/' + name).lstrip('/')
            folder = owner(folders, rel)
            if folder is None:
                continue
            info = folders[folder]
            is_test = folder.startswith('tests/') or folder.startswith('bench')
            in_platform = folder.startswith('platform/')
            declared = {library_folder[d] for d in info['deps'] if d in library_folder}
            if is_test:
                declared = closure(folders, library_folder, declared)
            links_qt = any(d.startswith('Qt6::') for d in info['deps'])
            text = open(os.path.join(dirpath, name), encoding='utf-8', errors='replace').read()
            for kind, header in INCLUDE.findall(text):
                where = '%s: #include %s%s%s' % (rel, kind, header, '>' if kind == '<' else '"')
                local = os.path.normpath(os.path.join(dirpath, header))
                if kind == '"' and os.path.isfile(local):
                    target_rel = os.path.relpath(local, root).replace(os.sep, '/')
                elif kind == '"' and os.path.isfile(os.path.join(root, header)):
                    target_rel = header
                elif kind == '"' and is_test and os.path.isfile(os.path.join(root, 'tests', header)):
                    target_rel = 'tests/' + header
                else:
                    target_rel = None
                if target_rel is not None:
                    if target_rel.startswith('tests/') and is_test:
                        continue  # the shared test helpers
                    home = owner(folders, target_rel)
                    if home is None or home == folder or home in declared:
                        continue
                    problems.append('%s: %s is not among the dependencies of %s' % (where, home, folder))
                    continue
                base = header.split('/')[0]
                if header in STD_HEADERS or (is_test and base == 'gtest') or (is_test and base == 'benchmark'):
                    continue
                qt = base.startswith('Q') or base.startswith('qt') or base.startswith('Qt')
                if in_platform:
                    continue
                if qt and is_test and links_qt:
                    continue
                if not qt and is_test:
                    continue
                problems.append('%s: %s header outside platform/' % (where, 'a Qt' if qt else 'a system'))
    return problems


def main(argv):
    root = os.path.abspath(argv[1])
    expect = None
    excluded = []
    args = argv[2:]
    while args:
        if args[0] == '--expect':
            expect = args[1]
            args = args[2:]
        elif args[0] == '--exclude':
            excluded.append(args[1])
            args = args[2:]
        else:
            sys.exit('unknown argument ' + args[0])
    problems = check(root, excluded)
    if expect is not None:
        wanted = [l for l in open(expect, encoding='utf-8').read().splitlines() if l and not l.startswith('#')]
        if sorted(problems) != sorted(wanted):
            print('expected:\n  ' + '\n  '.join(sorted(wanted)))
            print('found:\n  ' + '\n  '.join(sorted(problems)))
            return 1
        print('%d planted violations found, nothing else' % len(wanted))
        return 0
    for p in problems:
        print(p)
    if problems:
        print('%d breaks of the declared dependencies' % len(problems))
        return 1
    print('every include is declared')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
