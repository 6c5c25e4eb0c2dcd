#!/usr/bin/env python3
"""One definition per class: reads the debug information of linked programs and reports every
class, struct or union of the project's own sources that is defined in two different places
under one qualified name (two headers, or a header and a source file). Such a pair links
without complaint when their member names differ, yet the program holds two meanings of one
type. Classes in unnamed namespaces and inside functions have no linkage and are skipped.

usage: check-one-definition.py PROGRAM [PROGRAM...]   (built with -g; needs binutils' readelf)
Prints one line per class defined twice and exits 1 when there is any."""
import os
import re
import subprocess
import sys

PROJECT_TOPS = {'platform', 'engine', 'game', 'bfx', 'net', 'online', 'tools', 'tests', 'bench', 'fuzz'}
CLASS_TAGS = {'DW_TAG_class_type', 'DW_TAG_structure_type', 'DW_TAG_union_type'}
SCOPE_TAGS = CLASS_TAGS | {'DW_TAG_namespace'}
# Deep enough for a class nested in a class inside two namespaces.
DIE_DEPTH = 5

DIE = re.compile(r'^ <(\d+)><[0-9a-f]+>: Abbrev Number: \d+ \((DW_TAG_\w+)\)')
ATTRIBUTE = re.compile(r'^ +<[0-9a-f]+> +(DW_AT_\w+) *: (.*)$')
TABLE_OFFSET = re.compile(r'^  Offset: +(0x[0-9a-f]+|\d+)$')
TABLE_ENTRY = re.compile(r'^  (\d+)\t(.*)$')


def readelf(program, *options):
    return subprocess.run(['readelf', *options, program], check=True, capture_output=True,
                          text=True, errors='replace').stdout


def string_value(value):
    """The text of an attribute value, with readelf's '(indirect string, offset: ..): ' cut."""
    return value.split('): ', 1)[1] if value.startswith('(') and '): ' in value else value.strip()


def project_path(path):
    """The path from the project's root for a file of its own sources, else None."""
    if path.startswith('/usr/'):
        return None
    parts = os.path.normpath(path).split('/')
    for index, part in enumerate(parts):
        if part in PROJECT_TOPS:
            return '/'.join(parts[index:])
    return None


def line_table_files(program):
    """Per line-table offset: file entry number -> project path (or None)."""
    tables, files, directories, section = {}, None, None, None
    for line in readelf(program, '--debug-dump=rawline').splitlines():
        match = TABLE_OFFSET.match(line)
        if match:
            files, directories, section = {}, {}, None
            tables[int(match.group(1), 0)] = files
            continue
        if files is None:
            continue
        if line.startswith(' The Directory Table'):
            section = 'directories'
        elif line.startswith(' The File Name Table'):
            section = 'files'
        elif line.startswith(' Line Number Statements') or not line.strip():
            section = None if line.strip() else section
        elif section:
            match = TABLE_ENTRY.match(line)
            if not match:
                continue
            fields = match.group(2).split('\t')
            if section == 'directories':
                directories[int(match.group(1))] = string_value(fields[-1])
            else:
                directory = directories.get(int(fields[0]), '') if len(fields) > 1 and fields[0].isdigit() else ''
                files[int(match.group(1))] = project_path(os.path.join(directory, string_value(fields[-1])))
    return tables


def class_definitions(program):
    """Qualified class name -> set of 'file:line' where a definition is declared."""
    tables = line_table_files(program)
    definitions = {}
    files = {}
    scopes = []  # per depth: (tag, name or None for an unnamed scope)
    current = None  # the DIE being read: [depth, tag, attributes]

    def finish(die):
        if die is None:
            return
        depth, tag, attributes = die
        name = attributes.get('DW_AT_name')
        del scopes[depth:]
        scopes.append((tag, name))
        if tag not in CLASS_TAGS or name is None or 'DW_AT_declaration' in attributes:
            return
        outer = scopes[1:depth]  # below the compile unit
        if any(scope_tag not in SCOPE_TAGS or scope_name is None for scope_tag, scope_name in outer):
            return  # unnamed namespace, anonymous class or function scope: no linkage
        decl_file = attributes.get('DW_AT_decl_file')
        path = files.get(int(decl_file)) if decl_file and decl_file.isdigit() else None
        if path is None:
            return  # not one of the project's own files
        qualified = '::'.join([scope_name for _, scope_name in outer] + [name])
        definitions.setdefault(qualified, set()).add(f"{path}:{attributes.get('DW_AT_decl_line', '?')}")

    for line in readelf(program, '--debug-dump=info', f'--dwarf-depth={DIE_DEPTH}').splitlines():
        match = DIE.match(line)
        if match:
            finish(current)
            current = [int(match.group(1)), match.group(2), {}]
            continue
        match = ATTRIBUTE.match(line)
        if match and current is not None:
            key, value = match.group(1), match.group(2)
            if key in ('DW_AT_name', 'DW_AT_decl_file', 'DW_AT_decl_line', 'DW_AT_declaration', 'DW_AT_stmt_list'):
                current[2][key] = string_value(value)
            if key == 'DW_AT_stmt_list' and current[1] == 'DW_TAG_compile_unit':
                files = tables.get(int(current[2][key].split()[0], 0), {})
    finish(current)
    return definitions


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    findings = []
    for program in sys.argv[1:]:
        definitions = class_definitions(program)
        if not definitions:
            findings.append(f'{program}: no class definitions in its debug information (built without -g?)')
        for name, places in sorted(definitions.items()):
            if len({place.rsplit(':', 1)[0] for place in places}) > 1:
                findings.append(f'{program}: class {name} defined in {len(places)} places: ' + ', '.join(sorted(places)))
    for finding in findings:
        print(finding)
    print(f'check-one-definition: {len(findings)} findings')
    return 1 if findings else 0


if __name__ == '__main__':
    sys.exit(main())
