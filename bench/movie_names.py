#!/usr/bin/env python3
"""Movie search texts for the paths of a list, the way `quillon movies name --list`
makes them for movies without an identifier: the name rules, then the movie rules
applied one after the other in list order. The comparison peer of movie_names_compare.sh.

    movie_names.py RULES_FILE LIST_FILE > names.txt
"""
import sys


def trim(s):
    b, e = 0, len(s)
    while b < e and ord(s[b]) <= 32:
        b += 1
    while e > b and ord(s[e - 1]) <= 32:
        e -= 1
    return s[b:e]


def is_year(four):
    return len(four) == 4 and all("0" <= c <= "9" for c in four) and 1900 < int(four) < 2050


def pos(sub, s):  # 1-based, 0 when absent
    return s.find(sub) + 1


def bracket_year(name, open_, close):
    first, first_close = pos(open_, name), pos(close, name)
    if first == 0 or first_close == 0 or first > first_close:
        return -1
    piece = name[first - 1:first - 1 + 20]
    c = piece.find(close)
    if c >= 0:
        piece = piece[:c + 1]
    if len(piece) == 6:
        year = piece[1:5]
    elif len(piece) == 9 and "TV " in piece:
        year = piece[4:8]
    else:
        return -1
    if not is_year(year):
        return -1
    return pos(open_ + year + close, name)


def find_year_position(name, scan_digits):
    result = bracket_year(name, "(", ")")
    if result == -1:
        result = bracket_year(name, "[", "]")
    if result == -1 and scan_digits and len(name) > 4:
        for i in range(2, len(name) + 1):
            four = name[i - 1:i + 3]
            if is_year(four):
                result = pos(four, name)
                break
    return result


def is_word_char(c):
    return c.isalnum()


def replace_rule_matches(text, find, repl):
    word_start, word_end = is_word_char(find[0]), is_word_char(find[-1])
    out, copied, at = [], 0, text.find(find)
    while at >= 0:
        after = at + len(find)
        ok = not (word_start and at > 0 and is_word_char(text[at - 1])) and \
            not (word_end and after < len(text) and is_word_char(text[after]))
        if ok:
            out.append(text[copied:at])
            out.append(repl)
            copied = after
            at = text.find(find, after)
        else:
            at = text.find(find, at + 1)
    if copied == 0 and not out:
        return text
    out.append(text[copied:])
    return "".join(out)


def episode_marker_at(s, i):  # i is 1-based
    def ch(k):
        j = i - 1 + k
        return s[j] if 0 <= j < len(s) else "\0"

    def digit(k):
        return "0" <= ch(k) <= "9"

    def letter(k, c):
        return ch(k) in (c, c.lower())

    return (letter(0, "S") and digit(1) and digit(2) and letter(3, "E") and digit(4) and digit(5)) or \
        (digit(0) and letter(1, "X") and digit(2) and digit(3)) or \
        (digit(0) and digit(1) and letter(2, "X") and digit(3) and digit(4)) or \
        (letter(0, "S") and digit(1) and digit(2) and letter(3, "X") and letter(4, "E") and digit(5) and digit(6)) or \
        (letter(0, "S") and digit(1) and digit(2) and ch(3) == " " and letter(4, "E") and digit(5) and digit(6))


def cut_before(s, marker):
    p = s.find(marker)
    return trim(s[:p]) if p >= 0 else s


def extract_movie_name(path, rules):
    s = trim(path)
    if not s:
        return ""
    up = s.upper()
    if "/VIDEO_TS/" in up:
        s = s[:up.find("/VIDEO_TS/")] + ".avi" if s.rsplit("/", 1)[-1].upper() == "VTS_01_1.VOB" else ""
    up = s.upper()
    if "/BDMV/" in up:
        s = s[:up.find("/BDMV/")] + ".avi" if s.rsplit("/", 1)[-1].upper() == "INDEX.BDMV" else ""
    if not s:
        return ""
    if "/" in s:
        s = s.rsplit("/", 1)[-1]
        dot = s.rfind(".")
        if dot >= 0:
            s = s[:dot]
    for i, c in enumerate(s):
        if c == "-" and ((i > 0 and s[i - 1] in " _.") or (i + 1 < len(s) and s[i + 1] in " _.")):
            s = trim(s[:i])
            break
    s = s.replace(" ", "%").replace("_", "%").replace(".", "%")
    p = find_year_position(s, True)
    if p <= 0:
        open_, close = pos("[", s), pos("]", s)
        if close > open_:
            last = s[close - 2] if close >= 2 else "\0"
            before = s[close - 3] if close >= 3 else "\0"
            if not (last == "1" and (before == "0" or not ("1" <= before <= "9"))):
                return ""
        s = cut_before(s, "(")
        s = cut_before(s, "[")
    elif p == pos("(", s) or p == pos("[", s):
        s = trim(s[:p - 1]) + "%" + trim(s[p:p + 4])
        for b in "()[]":
            s = s.replace(b, "")
    else:
        s = trim(s[:p - 1]) + "%" + trim(s[p - 1:p + 3])
    s = trim(s.replace("%", " "))
    for i in range(2, len(s) + 1):
        if episode_marker_at(s, i):
            s = trim(s[:i - 1])
            break
    for find, repl in rules:
        s = trim(replace_rule_matches(s, find, repl))
    for b in "()[]":
        s = s.replace(b, " ")
    s = trim(s)
    while "  " in s:
        s = trim(s.replace("  ", " "))
    return s


def identifier_tag(path):
    name = path.rsplit("/", 1)[-1]
    tag = name.upper().find("[ID IMDB")
    if tag < 0:
        return None
    if name[tag + 8:tag + 9] == "]":
        return ""
    ident = trim(name[tag + 9:tag + 19])
    close = ident.find("]")
    if close >= 0:
        ident = ident[:close]
    ident = trim(ident)
    return ident if ident and len(ident) <= 10 and all("0" <= c <= "9" for c in ident) else ""


def main():
    rules = []
    with open(sys.argv[1], encoding="utf-8") as f:
        for line in f.read().splitlines():
            if "|" in line:
                find, repl = line.split("|", 1)
                if find:
                    rules.append((find, repl))
    out = []
    with open(sys.argv[2], encoding="utf-8") as f:
        for path in f.read().splitlines():
            ident = identifier_tag(path)
            out.append(ident if ident else extract_movie_name(path, rules))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
