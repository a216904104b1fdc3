# Comments from "(" to ")" (or the line end) removed; empty lines removed
# except the last.
BEGIN { RS = "\r\n"; ORS = "\r\n"; have = 0 }
{
  out = ""; s = $0
  while ((i = index(s, "(")) > 0) {
    out = out substr(s, 1, i - 1); s = substr(s, i + 1)
    j = index(s, ")"); if (j == 0) s = ""; else s = substr(s, j + 1)
  }
  out = out s
  if (have && prev != "") print prev
  prev = out; have = 1
}
END { if (have) print prev }
