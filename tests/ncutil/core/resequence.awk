# The default renumbering of the workbench's resequence: start 10, step 10,
# four digits, "N/" begins a number, lines starting with one of
# <(%=$#OE\^@: are not numbered.
BEGIN { RS = "\r\n"; ORS = "\r\n"; n = 10; skip = "<(%=$#OE\\^@:" }
$0 == "" { print; next }
{
  line = $0; c = substr(line, 1, 1); pre = ""; letter = "N"; rest = line
  if (c == "N" || c == "/") {
    if (c == "/") {
      pre = "/"; c2 = substr(line, 2, 1)
      if (c2 == "N" || c2 == "/") { letter = c2; rest = substr(line, 3) } else { rest = substr(line, 2) }
    } else { letter = c; rest = substr(line, 2) }
    match(rest, /^[0-9]*/); rest = substr(rest, RLENGTH + 1)
  } else if (index(skip, c) > 0) { print; next }
  if (length(n "") > 4) n = 10
  print pre letter n rest
  n += 10
}
