#!/usr/bin/env python3
"""Fails when two source files of one unity-built target define the same file-local name.

A unity build compiles a target's files in batches, one translation unit a batch, and which
files share a batch follows from their order: adding one file moves the batch borders. Two
files that each define, say, `constexpr float kQuarterTurn` in an anonymous namespace compile
today only while they sit in different batches. This check looks at every pair of files of a
target, whatever the batches, so such a name fails the test the day it is written.

  check_unity_names.py <build folder>

It reads the batch files CMake writes for each target (CMakeFiles/<target>.dir/Unity/), so it
sees exactly the files that are batched: a file with compile options of its own is compiled
alone and left out.

What counts as file-local: every name declared directly in an anonymous namespace, and at
namespace scope of a source file a `static` or `const`/`constexpr` variable, a `static`
function, or a class, struct, union, enum or alias defined there, and the enumerators of an
unscoped enum (named or anonymous) defined in either place: they are names of that scope.
Overloads are names too: two files' helpers of one name belong in one header.
"""
import glob
import json
import os
import re
import sys

TOKEN = re.compile(r"""
    (?P<raw>R"(?P<delim>[^(\s]*)\((?:.|\n)*?\)(?P=delim)")
  | (?P<comment>//[^\n]*|/\*(?:.|\n)*?\*/)
  | (?P<string>"(?:\\.|[^"\\\n])*")
  | (?P<char>'(?:\\.|[^'\\\n])+')
  | (?P<preprocessor>^[ \t]*\#(?:\\\n|[^\n])*)
  | (?P<number>\.?[0-9](?:[0-9a-zA-Z_.']|[eEpP][+-])*)
  | (?P<ident>[A-Za-z_][A-Za-z_0-9]*)
  | (?P<punct>::|->|\.\.\.|[{}()\[\];=<>,*&:~.!?+\-/%^|])
  | (?P<space>\s+)
  | (?P<other>.)
""", re.VERBOSE | re.MULTILINE)

SPECIFIERS = {"static", "inline", "constexpr", "consteval", "constinit", "const", "volatile",
              "extern", "thread_local", "mutable", "virtual", "explicit", "friend"}
TYPE_KEYS = {"struct", "class", "union", "enum"}
NOT_NAMES = {"operator", "decltype", "alignas", "sizeof", "noexcept", "__attribute__",
             "requires", "typename", "template", "final"}


def tokens(text):
    out = []
    for match in TOKEN.finditer(text):
        kind = match.lastgroup
        if kind in ("comment", "space", "preprocessor", "delim"):
            continue
        if kind == "raw":
            kind = "string"
        out.append((kind, match.group()))
    return out


def skip_group(toks, i, opening, closing):
    """From toks[i] == opening, returns the index after its matching closing token."""
    depth = 0
    while i < len(toks):
        value = toks[i][1]
        if value == opening:
            depth += 1
        elif value == closing:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def skip_angles(toks, i):
    """From toks[i] == '<' of a template head, returns the index after its '>'."""
    depth = 0
    while i < len(toks):
        value = toks[i][1]
        if value in ("(", "[", "{"):
            i = skip_group(toks, i, value, {"(": ")", "[": "]", "{": "}"}[value])
            continue
        if value == "<":
            depth += 1
        elif value == ">":
            depth -= 1
            if depth == 0:
                return i + 1
        elif value == ";":
            return i
        i += 1
    return i


def parameter_types(params):
    """The types of a parameter list's tokens, names and default values left out."""
    types, current, depth = [], [], 0
    for kind, value in params + [("punct", ",")]:
        if value in ("(", "<", "[", "{"):
            depth += 1
        elif value in (")", ">", "]", "}"):
            depth -= 1
        if value == "," and depth == 0:
            if "=" in [v for _, v in current]:
                current = current[:[v for _, v in current].index("=")]
            if len(current) >= 2 and current[-1][0] == "ident" and current[-2][1] != "::":
                current = current[:-1]
            types.append(" ".join(v for _, v in current))
            current = []
        else:
            current.append((kind, value))
    return ", ".join(t for t in types if t)


def declared_name(head, params, file_local_scope):
    """The key of the file-local name a namespace-scope declaration defines, else None: the
    name, and for a function its parameter types too (overloads of one name may share a batch).

    head: the declaration's tokens up to its ';', its function body or its class body, with
    template argument lists and the insides of brackets left out.
    """
    words = [value for _, value in head]
    if not words or words[0] == "static_assert" or (words[0] == "using" and "=" not in words):
        return None
    if words[0] == "using":
        # "name = type": an alias may be declared again for the same type.
        return f"{words[1]} = {' '.join(words[3:])}" if file_local_scope else None
    if words[0] == "typedef":
        names = [value for kind, value in head if kind == "ident"]
        return names[-1] if file_local_scope else None
    start = 0
    while start < len(words) and words[start] in SPECIFIERS:
        start += 1
    if start < len(words) and words[start] in TYPE_KEYS:
        return None  # a class or enum: handled where its body is seen
    specifiers = set(words[:start]) | {w for w in words if w in ("const", "constexpr")}
    cut = len(head)
    for index, value in enumerate(words):
        if value in ("=", "{"):
            cut = index
            break
    paren = next((i for i in range(cut) if words[i] == "(" and i > 0
                  and words[i - 1] not in NOT_NAMES and head[i - 1][0] == "ident"), None)
    if paren is not None:
        if paren >= 2 and words[paren - 2] == "::":
            return None  # a member or a name of another namespace being defined
        name, is_function = words[paren - 1], True
    else:
        names = [i for i in range(cut) if head[i][0] == "ident" and words[i] not in SPECIFIERS]
        if not names:
            return None
        if names[-1] >= 1 and words[names[-1] - 1] == "::":
            return None
        name, is_function = words[names[-1]], False
    if name.isupper():
        return None  # a macro such as TEST(...)
    key = f"{name}({parameter_types(params)})" if is_function else name
    if file_local_scope:
        return key
    if "extern" in specifiers or "inline" in specifiers:
        return None
    if is_function:
        return key if "static" in words[:start] else None
    return key if specifiers & {"static", "const", "constexpr"} else None


def is_unscoped_enum(words):
    """True for `enum [name] [: base]`: its enumerators are names of the enclosing scope."""
    return "enum" in words and words[words.index("enum") + 1:][:1] not in (["class"], ["struct"])


def enumerators(body):
    """The names an enum's body declares: the first identifier of each comma-separated entry."""
    names, expect_name, depth = [], True, 0
    for kind, value in body:
        if value in ("(", "[", "{", "<"):
            depth += 1
        elif value in (")", "]", "}", ">"):
            depth -= 1
        elif value == "," and depth == 0:
            expect_name = True
        elif expect_name and kind == "ident":
            names.append(value)
            expect_name = False
    return names


def file_local_names(text):
    toks = tokens(text)
    names = set()

    def scope(i, file_local):
        while i < len(toks):
            value = toks[i][1]
            if value == "}":
                return i + 1
            if value == ";":
                i += 1
                continue
            if value == "namespace" or (value == "inline" and i + 1 < len(toks)
                                        and toks[i + 1][1] == "namespace"):
                if value == "inline":
                    i += 1
                j = i + 1
                while j < len(toks) and toks[j][1] not in ("{", ";", "="):
                    j += 1
                if j < len(toks) and toks[j][1] == "{":
                    anonymous = j == i + 1
                    i = scope(j + 1, file_local or anonymous)
                else:
                    i = j + 1 if j < len(toks) and toks[j][1] == ";" else skip_to_semicolon(j)
                continue
            if value == "extern" and i + 2 < len(toks) and toks[i + 1][0] == "string" \
                    and toks[i + 2][1] == "{":
                i = scope(i + 3, file_local)
                continue
            i = declaration(i, file_local)
        return i

    def skip_to_semicolon(i):
        while i < len(toks) and toks[i][1] != ";":
            if toks[i][1] in ("(", "[", "{"):
                i = skip_group(toks, i, toks[i][1], {"(": ")", "[": "]", "{": "}"}[toks[i][1]])
                continue
            i += 1
        return i + 1

    def declaration(i, file_local):
        head = []
        params = None
        after_equals = False
        while i < len(toks):
            kind, value = toks[i]
            if value == "template" and i + 1 < len(toks) and toks[i + 1][1] == "<":
                i = skip_angles(toks, i + 1)
                continue
            if value == "<" and not after_equals and head and head[-1][0] == "ident":
                i = skip_angles(toks, i)
                continue
            if value == "[" and i + 1 < len(toks) and toks[i + 1][1] == "[":
                i = skip_group(toks, i, "[", "]")  # an attribute
                continue
            if value == ";":
                name = declared_name(head, params or [], file_local)
                if name:
                    names.add(name)
                return i + 1
            if value == "}":
                return i  # a stray closing brace ends the scope
            if value == "=":
                after_equals = True
            if value in ("(", "["):
                end = skip_group(toks, i, value, ")" if value == "(" else "]")
                if value == "(" and params is None and not after_equals:
                    params = toks[i + 1:end - 1]
                head.append((kind, value))
                head.extend(toks[end - 1:end])
                i = end
                continue
            if value == "{":
                words = [v for _, v in head]
                kinds = [w for w in words if w in TYPE_KEYS]
                if kinds and not after_equals and "(" not in words:
                    # a class, struct, union or enum with its body
                    idents = [v for k, v in head if k == "ident" and v not in TYPE_KEYS
                              and v not in SPECIFIERS and v not in NOT_NAMES]
                    this_file = file_local or not any(w == "::" for w in words)
                    if idents and this_file:
                        name = idents[0] if ":" not in words else \
                            [v for k, v in head[:words.index(":")] if k == "ident"
                             and v not in TYPE_KEYS and v not in NOT_NAMES][-1]
                        if not name.isupper():
                            names.add(name)
                    end = skip_group(toks, i, "{", "}")
                    if this_file and is_unscoped_enum(words):
                        names.update(enumerators(toks[i + 1:end - 1]))
                    return skip_to_semicolon(end)
                if not after_equals and "(" in words:
                    # a function body ends the declaration
                    name = declared_name(head, params or [], file_local)
                    if name:
                        names.add(name)
                    return skip_group(toks, i, "{", "}")
                i = skip_group(toks, i, "{", "}")
                head.append(("punct", "{"))
                continue
            head.append((kind, value))
            i += 1
        return i

    i = 0
    while i < len(toks):
        i = scope(i, False)
    return names


BATCH_INCLUDE = re.compile(r'^#include "(.+)"$', re.MULTILINE)


def compiled_batches(build):
    """The batch files the build compiles today, or None without a compile database: a batch
    file that a new configuration no longer uses stays on disk with its old files."""
    database = os.path.join(build, "compile_commands.json")
    if not os.path.exists(database):
        return None
    with open(database, encoding="utf-8") as file:
        return {os.path.realpath(entry["file"]) for entry in json.load(file)}


def batched_files(build):
    """{target: [its batched source files]} from the batch files under the build folder."""
    targets = {}
    compiled = compiled_batches(build)
    for folder, subfolders, _ in os.walk(build):
        if os.path.basename(folder) == "CMakeFiles":
            for target in subfolders:
                for batch in sorted(glob.glob(os.path.join(folder, target, "Unity", "unity_*.cxx"))):
                    if compiled is not None and os.path.realpath(batch) not in compiled:
                        continue
                    with open(batch, encoding="utf-8") as file:
                        files = targets.setdefault((folder, target.removesuffix(".dir")), [])
                        files.extend(BATCH_INCLUDE.findall(file.read()))
            subfolders.clear()
        else:  # the game folder and the tests' user data hold no build files
            subfolders[:] = [name for name in subfolders
                             if name != "game" and not name.endswith("_user_data")]
    return targets


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    targets = batched_files(sys.argv[1])
    if not targets:
        sys.exit(f"no unity batch files under {sys.argv[1]}: is it a configured unity build?")
    clashes = []
    for target, sources in sorted(targets.items()):
        owners = {}
        for source in sources:
            with open(source, encoding="utf-8") as file:
                for key in file_local_names(file.read()):
                    # An alias may be declared again for the same type.
                    name, _, aliased = key.partition(" = ")
                    owners.setdefault(name, {}).setdefault(aliased, []).append(source)
        for name, by_type in sorted(owners.items()):
            files = [file for aliased in by_type.values() for file in aliased]
            if len(files) > 1 and (len(by_type) > 1 or "" in by_type):
                clashes.append(f"{target[1]}: `{name}` is file-local in "
                               f"{len(files)} files: " + ", ".join(files))
    for clash in clashes:
        print(clash)
    if clashes:
        print(f"{len(clashes)} file-local names are defined in more than one file of a target;"
              " a unity batch that joins two of those files stops compiling. Move a shared"
              " quantity or helper into a header of the folder, or give a name that only"
              " happens to match the file's own word.")
        return 1
    print(f"unity_names: {sum(map(len, targets.values()))} batched files of {len(targets)}"
          " targets, no file-local name defined twice in one target")
    return 0


if __name__ == "__main__":
    sys.exit(main())
