#!/usr/bin/env python3
"""A small B+ peer on stdin/stdout, written from the protocol's description
alone (framing, quoting, checksum and CRC-16, acknowledgement by sequence
digit, ENQ resynchronisation, the transfer packets), to check our side
against something that is not our own code.

    bplus_peer.py receive FOLDER     take one file into FOLDER
    bplus_peer.py send FILE          send FILE (CRC-16), one packet at a time
Exit status 0 when the file went through, 1 otherwise.
"""
import os
import select
import sys

DLE, ETX, ENQ, NAK = 0x10, 0x03, 0x05, 0x15
QUOTED = {0x03, 0x05, 0x10, 0x11, 0x13, 0x15}

IN, OUT = 0, 1


def checksum(c, b):
    c *= 2
    if c > 255:
        c = (c & 255) + 1
    c += b
    if c > 255:
        c = (c & 255) + 1
    return c


def crc16(c, b):
    c ^= b << 8
    for _ in range(8):
        c = ((c << 1) ^ 0x1021) if c & 0x8000 else (c << 1)
        c &= 0xFFFF
    return c


def quote(b):
    return bytes([DLE, b + 0x40]) if b in QUOTED else bytes([b])


def unquote(c):
    return c & 31 if c < 0x60 else (c & 31) + 128


def frame(seq, typ, data, crc):
    body = bytes([ord('0') + seq, ord(typ)]) + data + bytes([ETX])
    c = 0xFFFF if crc else 0
    for b in body:
        c = crc16(c, b) if crc else checksum(c, b)
    wire = bytes([DLE, ord('B'), body[0], body[1]]) + b''.join(quote(b) for b in data) + bytes([ETX])
    if crc:
        return wire + quote(c >> 8) + quote(c & 0xFF)
    return wire + quote(c)


def byte(timeout):
    r, _, _ = select.select([IN], [], [], timeout)
    if not r:
        return None
    b = os.read(IN, 1)
    if not b:
        sys.exit(1)
    return b[0]


def write(b):
    while b:
        b = b[os.write(OUT, b):]


def read_packet(crc_mode, timeout):
    """('ENQ',) | ('pkt', seq, type, data, good) | None on time-out. Waits for DLE 'B'."""
    while True:
        b = byte(timeout)
        if b is None:
            return None
        if b == ENQ:
            return ('ENQ',)
        if b == NAK:
            return ('NAK',)
        if b != DLE:
            continue
        b = byte(timeout)
        if b is None:
            return None
        if b != ord('B'):
            if ord('0') <= b <= ord('9'):
                return ('ACK', b - ord('0'))
            continue
        seq = byte(timeout)
        raw = []
        while True:
            b = byte(timeout)
            if b is None:
                return None
            if b == DLE:
                q = byte(timeout)
                if q is None:
                    return None
                raw.append((unquote(q), True))
            elif b == ETX:
                break
            else:
                raw.append((b, False))
        typ = chr(raw[0][0]) if raw else '?'
        data = bytes(v for v, _ in raw[1:])
        crc = crc_mode and typ != 'F' and not (typ == 'T' and data[:1] == b'D')
        checks = []
        for _ in range(2 if crc else 1):
            b = byte(timeout)
            if b == DLE:
                b = unquote(byte(timeout))
            checks.append(b)
        c = 0xFFFF if crc else 0
        for v in [seq, raw[0][0] if raw else 0] + list(data) + [ETX]:
            c = crc16(c, v) if crc else checksum(c, v)
        want = [c >> 8, c & 0xFF] if crc else [c]
        return ('pkt', seq - ord('0'), typ, data, checks == want)


def receive(folder):
    last, crc_mode, f = 0, False, None
    while True:
        p = read_packet(crc_mode, 30)
        if p is None:
            return 1
        if p[0] == 'ENQ':
            write(bytes([DLE, ord('0') + last]))
            continue
        if p[0] != 'pkt':
            continue
        _, seq, typ, data, good = p
        if not good:
            write(bytes([NAK]))
            continue
        if seq == last and f is not None:
            write(bytes([DLE, ord('0') + last]))
            continue
        if seq != (last + 1) % 10:
            continue
        last = seq
        if typ == 'T' and data[:1] == b'D':
            crc_mode = data[1:2] == b'C'
            name = os.path.basename(data[2:].decode('latin-1').replace('\\', '/'))
            f = open(os.path.join(folder, name), 'wb')
        elif typ == 'N':
            f.write(data)
        elif typ == 'F':
            write(bytes([DLE, ord('0') + last]))
            return 1
        elif typ == 'T' and data[:1] == b'C':
            f.close()
            write(bytes([DLE, ord('0') + last]))
            return 0
        write(bytes([DLE, ord('0') + last]))


def send(path):
    with open(path, 'rb') as fh:
        content = fh.read()
    packets = [('T', b'DC' + os.path.basename(path).encode()), ('T', b'IB %d' % len(content))]
    packets += [('N', content[i:i + 1024]) for i in range(0, len(content), 1024)]
    packets.append(('T', b'C'))
    seq = 0
    for typ, data in packets:
        seq = (seq + 1) % 10
        crc = not (typ == 'T' and data[:1] == b'D')
        for _ in range(12):
            write(frame(seq, typ, data, crc))
            p = read_packet(True, 5)
            if p is not None and p[0] == 'ACK' and p[1] == seq:
                break
            if p is not None and p[0] == 'pkt' and p[2] == 'F':
                return 1
        else:
            return 1
    return 0


if __name__ == '__main__':
    sys.exit(receive(sys.argv[2]) if sys.argv[1] == 'receive' else send(sys.argv[2]))
