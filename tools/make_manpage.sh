#!/usr/bin/env bash
# Writes the manual page velk.1 from the README, so the page and the README
# never tell two stories: the first paragraph becomes DESCRIPTION, the
# "Running" section SYNOPSIS (its code block) and OPTIONS (its list, one entry
# an option), "First steps" FIRST STEPS, the status rows' table THE STATUS
# ROWS, and from "Install" where the program finds its files (FILES).
# Usage: tools/make_manpage.sh README.md VERSION OUTPUT
# Plain awk on purpose: the build needs nothing beyond what Debian always has.
set -euo pipefail
if [ "$#" -ne 3 ]; then
  echo "usage: make_manpage.sh README.md VERSION OUTPUT" >&2
  exit 2
fi
README="$1" VERSION="$2" OUTPUT="$3"

awk -v version="$VERSION" '
# roff escapes: backslashes first, then a dot or quote that would start a request.
function esc(s) {
  gsub(/\\/, "\\e", s)
  return s
}
function lead(s) {
  if (s ~ /^[.\047]/) s = "\\&" s
  return s
}
# Inline markup: `code` in bold with real minus signs, **strong** in bold
# outside code only (a code span such as `pass *****` keeps its stars). A
# path into the build tree becomes the name of the installed program.
function strong(s,    i) {
  while ((i = index(s, "**")) > 0) {
    if (index(substr(s, i + 2), "**") == 0) break
    s = substr(s, 1, i - 1) "\\fB" substr(s, i + 2)
    i = index(s, "**")
    s = substr(s, 1, i - 1) "\\fR" substr(s, i + 2)
  }
  return s
}
function installed(s) {
  gsub(/build\/velk/, "velk", s)
  gsub(/data\/demo\/demo\.cap/, "/usr/share/velk/demo/demo.cap", s)
  return s
}
function inline(s,    out, i, code) {
  s = esc(installed(s))
  out = ""
  while ((i = index(s, "`")) > 0) {
    out = out strong(substr(s, 1, i - 1))
    s = substr(s, i + 1)
    i = index(s, "`")
    if (i == 0) { out = out "`"; s = ""; break }
    code = substr(s, 1, i - 1)
    gsub(/-/, "\\-", code)
    out = out "\\fB" code "\\fR"
    s = substr(s, i + 1)
  }
  out = out strong(s)
  return lead(out)
}
# A list entry: its leading code spans (up to a colon, or the first span
# alone) are the tag, the rest its text.
function emit_item(text,    tag, rest, i) {
  tag = ""; rest = text
  if (substr(rest, 1, 1) == "`") {
    i = index(substr(rest, 2), "`")
    if (i > 0) {
      tag = substr(rest, 1, i + 1)
      rest = substr(rest, i + 2)
      i = index(rest, ":")
      if (i > 0 && index(substr(rest, 1, i), " ") == 0) {
        tag = tag substr(rest, 1, i - 1); rest = substr(rest, i + 1)
      } else if (substr(rest, 1, 1) == ":") {
        rest = substr(rest, 2)
      }
      sub(/^ +/, "", rest)
    }
  }
  if (tag == "") { print ".IP \\(bu 2"; print inline(rest); return }
  print ".TP"
  print inline(tag)
  print inline(rest)
}
# The description follows the synopsis, as manual pages have it.
function describe() {
  if (description != "") { print ".SH DESCRIPTION"; print description; description = "" }
}
function flush() {
  if (para != "") { print ".PP"; print inline(para); para = "" }
  if (item != "") { emit_item(item); item = "" }
}
BEGIN {
  print ".\\\" Made from README.md by tools/make_manpage.sh; edit the README instead."
  print ".TH VELK 1 \"\" \"velk " version "\" \"User Commands\""
  print ".SH NAME"
  print "velk \\- packet-radio position-reporting station"
  part = "title"
}
/^# / { part = "intro"; next }
/^## / {
  flush()
  if (code) { print ".fi"; if (part != "synopsis") print ".RE"; code = 0 }
  heading = substr($0, 4)
  if (heading == "First steps") { part = "steps"; steps = 1; next }
  if (heading == "Running") { part = "synopsis"; print ".SH SYNOPSIS"; next }
  if (heading == "Install") { describe(); part = "install"; print ".SH FILES"; next }
  if (heading == "The top and bottom rows") { describe(); part = "rows"; print ".SH THE STATUS ROWS"; next }
  part = "skip"
  next
}
# A sub-heading of a section kept is a sub-heading of the page.
/^### / {
  if (part == "skip" || part == "title" || part == "intro") next
  flush()
  if (code) { print ".fi"; if (part != "synopsis") print ".RE"; code = 0 }
  print ".SS " inline(substr($0, 5))
  next
}
# The first steps come after the options, as a section of their own; they
# are kept aside until then.
part == "steps" {
  stepsText = stepsText $0 "\n"
  next
}
# A table of the README: each row a tagged paragraph, the header row and the
# rule under it left out.
/^\| / && part != "skip" && part != "title" {
  flush()
  if ($0 ~ /^\| *---/ || tableRow++ == 0) next
  n = split($0, cells, / *\| */)
  text = ""
  for (k = 3; k < n; k++) text = text (text == "" ? "" : "; ") cells[k]
  print ".TP"
  print inline(cells[2])
  print inline(text)
  next
}
!/^\|/ { tableRow = 0 }
part == "skip" || part == "title" { next }
# Of the install section only where the program finds its files: how to
# build and install it belongs to the source tree, not to the manual.
part == "install" {
  if ($0 == "") { if (para ~ /^The program looks/) flush(); para = ""; next }
  if ($0 ~ /^    /) next
  para = para (para == "" ? "" : " ") $0
  next
}
part == "intro" {
  # The first paragraph says what the program is; the rest of the intro is the
  # source tree quick start, which a manual page has no use for.
  if ($0 == "") { if (para != "") { description = inline(para); para = ""; part = "skip" } next }
  para = para (para == "" ? "" : " ") $0
  next
}
# Indented code blocks: the synopsis, or commands to type.
/^    / && item == "" {
  if (!code) {
    flush()
    if (part == "synopsis") print ".nf"; else { print ".RS 4"; print ".nf" }
    code = 1
  }
  line = substr($0, 5)
  line = esc(line)
  gsub(/-/, "\\-", line)
  print lead(line)
  next
}
code && $0 != "" { print ".fi"; if (part != "synopsis") print ".RE"; code = 0 }
/^- / {
  flush()
  if (part == "synopsis") { describe(); print ".SH OPTIONS"; part = "options" }
  item = substr($0, 3)
  next
}
/^  [^ ]/ && item != "" { sub(/^ +/, ""); item = item " " $0; next }
$0 == "" {
  if (code) next
  flush()
  next
}
{
  if (item != "") flush()
  para = para (para == "" ? "" : " ") $0
}
END {
  flush()
  if (code) { print ".fi"; if (part != "synopsis") print ".RE" }
  describe()
  if (stepsText != "") {
    print ".SH FIRST STEPS"
    part = "options"
    n = split(stepsText, lines, "\n")
    for (k = 1; k <= n; k++) {
      line = lines[k]
      if (line ~ /^- /) { flush(); item = substr(line, 3) }
      else if (line ~ /^  [^ ]/ && item != "") { sub(/^ +/, "", line); item = item " " line }
      else if (line == "") flush()
      else para = para (para == "" ? "" : " ") line
    }
    flush()
  }
  print ".SH SEE ALSO"
  print "The README in /usr/share/doc/velk, of which this page is a part."
}
' "$README" >"$OUTPUT.tmp"
mv -f "$OUTPUT.tmp" "$OUTPUT"
