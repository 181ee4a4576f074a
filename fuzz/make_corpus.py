#!/usr/bin/env python3
"""Writes the starting corpus of every fuzz target into fuzz/corpus/<target>/.

Seeds are small, readable files: the sample data, the drop-file layouts BBS
packages write, game records in every status, and a few damaged forms of
each. Inputs that once made a target fail are added by hand beside them
(named crash-*) and are never regenerated away.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")

BOARD = ("500200050002005" "040003000300040" "004000202000400" "200400020004002"
         "000040000040000" "030000000000030" "002000202000200" "500200040002005"
         "002000202000200" "030000000000030" "000040000040000" "200400020004002"
         "004000202000400" "040003000300040" "500200050002005")
BAG = [9, 2, 2, 4, 12, 2, 3, 2, 9, 1, 1, 4, 2, 6, 8, 2, 1, 6, 4, 6, 4, 2, 2, 1, 2, 1]


def field(text, width):
    b = text.encode("latin-1")[: width - 1]
    return b + b"\0" * (width - len(b))


def slot(name="_NONE", word="", rack="0000000", points=0, total=0, can="Y", day=0, vote="y"):
    s = field(name, 31) + field(word, 16) + b"\0" * 5 + field(rack, 8)
    s += struct.pack("<hh", points, total) + b"\0\0" + can.encode() + struct.pack("<H", day) + vote.encode()
    assert len(s) == 70
    return s


def record(board=BOARD, bag=BAG, status="i", last=34000, mn=2, mx=4, dic=1, slots=None):
    slots = slots or [slot("ALICE", day=33999), slot("BOB", day=33999), slot(), slot()]
    r = board.encode() + b"\0" + struct.pack("<26h", *bag) + status.encode()
    r += struct.pack("<Hhhh", last, mn, mx, dic) + b"\0" + b"".join(slots)
    assert len(r) == 568
    return r


def pack(pieces):
    out = b""
    for tag, b in pieces:
        out += bytes([tag]) + struct.pack("<H", len(b)) + b
    return out


def read(name):
    with open(os.path.join(DATA, name), "rb") as f:
        return f.read()


def lines(ls, end):
    return "".join(l + end for l in ls).encode("latin-1")


def door_sys(name, port="COM1:", speed="38400", count=52):
    l = ["0"] * count
    l[0], l[4], l[9] = port, speed, "Some Body"
    if count > 35:
        l[35] = name
    return lines(l, "\r\n")


def chain_txt(name, speed="2400", port="1"):
    l = ["0"] * 31
    l[0], l[1], l[19], l[20] = "1", name, speed, port
    return lines(l, "\n")


def door32_sys(alias, comm="2", handle="7", emulation="1", count=11):
    l = [comm, handle, "115200", "Mystic BBS 1.12", "1", "Real Name", alias, "20", "90", emulation, "3"]
    return lines(l[:count], "\r\n")


def dorinfo_def(first, last, graphics="1", minutes="60"):
    l = ["Test BBS", "Sy", "Sop", "COM1", "2400 BAUD,N,8,1", "0", first, last, "Town", graphics, "10", minutes, "-1"]
    return lines(l, "\r\n")


def pcboard_sys(name, speed="9600", port=b"2"):
    b = bytearray(b" " * 128)
    b[19:23] = speed.encode().ljust(4)[:4]
    b[84:104] = name.encode().ljust(20)[:20]
    b[125:126] = port
    return bytes(b)


played = BOARD[:105] + "CAT" + BOARD[108:]
mid = record(board=played[:112] + "S" + played[113:],
             bag=[b - (1 if i in (0, 2, 19) else 0) for i, b in enumerate(BAG)],
             slots=[slot("ALICE", "CATS", "ABCDEF0", 12, 12, day=34000), slot("BOB", rack="QWERTYU", day=33999),
                    slot(), slot()])
waiting = record(status="w", slots=[slot("ALICE", vote="n", day=33999), slot(), slot("CAROL", vote="y"), slot()])
done = record(status="c", bag=[0] * 26, slots=[slot("ALICE", total=300, can="N"), slot("BOB", total=250, can="N"),
                                             slot("CAROL", total=10), slot("DAVE", total=-5)])
bad_status = record(status="x")
bad_board = record(board="Z" * 224 + "?")

def text(t):
    b = t.encode()
    return bytes([len(b)]) + b


def league_packet(messages, league="VORMNET", frm="BETA", address="99:1/2", to="ALFA", number=1, ack=0, first=1,
                  clocks=None):
    """A league packet with a made-up signature (the target signs it again);
    with clocks (the sender's clock, seen, ahead) one of version 2."""
    p = (b"VLPK\2" if clocks else b"VLPK\1") + text(league) + text(frm) + text(address) + text(to)
    p += struct.pack("<IH", number, 46019)
    if clocks:
        p += struct.pack("<QBq", *clocks)
    p += struct.pack("<IIH", ack, first if messages else 0, len(messages))
    for kind, body in messages:
        p += struct.pack("<BI", kind, len(body)) + body
    return p + b"S" * 64


def game_message(number, rec, history=b""):
    return struct.pack("<H", number) + rec + struct.pack("<I", len(history)) + history


cfg = read("vormel.cfg")
seeds = {
    "config": {
        "sample.cfg": cfg,
        "crlf.cfg": cfg.replace(b"\n", b"\r\n"),
        "ctrlz.cfg": cfg[:200] + b"\x1a" + cfg[200:],
        "count9.cfg": b"1\n2\n3\n4\nY\n9\nA.DIC\nfirst\nB.DIC\nsecond\n",
        "count0.cfg": b"1\n2\n3\n4\nN\n0\nA.DIC\nfirst\n",
        "long.cfg": b"1\n2\n3\n4\nY\n2\n" + b"X" * 40 + b"\n" + b"D" * 200 + b"\nB.DIC desc on same line\n",
        "short.cfg": b"1\n2\n",
        "empty.cfg": b"",
    },
    "drop_file": {
        "chain.txt": b"\0" + chain_txt("SYSOP"),
        "door.sys": b"\1" + door_sys("SYSOP"),
        "door31.sys": b"\1" + door_sys("", count=31),
        "pcboard.sys": b"\2" + pcboard_sys("SYSOP"),
        "pcboard-binport.sys": b"\2" + pcboard_sys("A VERY LONG CALLER NAME HERE", port=b"\1"),
        "long-name.txt": b"\0" + chain_txt("N" * 80, "1234567", "12345678"),
        "truncated.sys": b"\1COM1:\r\n38400\r\n",
        "door-sys-extras.sys": b"\1" + lines(["COM1:", "2400", "8", "12", "19200", "Y", "Y", "Y", "Y", "Full",
                                             "Town", "1", "2", "PW", "10", "5", "01/01/99", "7560", "126", "NG"]
                                            + ["0"] * 15 + ["\x1b[2JEvil\x07"] + ["0"] * 16, "\r\n"),
        "pcboard-extras.sys": b"\2" + pcboard_sys("SYSOP")[:11] + b"N" + pcboard_sys("SYSOP")[12:109]
                              + b"\x2d\x00\x03" + pcboard_sys("SYSOP")[112:],
        "door32.sys": b"\3" + door32_sys("SYSOP"),
        "door32-local-ascii.sys": b"\3" + door32_sys("", comm="0", handle="0", emulation="0"),
        "door32-short.sys": b"\3" + door32_sys("SYSOP", count=4),
        "dorinfo.def": b"\4" + dorinfo_def("Jose", "Canseco"),
        "dorinfo-alias.def": b"\4" + dorinfo_def("\xff\x1b[5mZorro", "", graphics="0", minutes="-3"),
    },
    "settings": {
        "robot.ini": b"[robot]\r\nenabled = yes\r\nnames = Rita Robot, Otto Robot   ; two names\r\n"
                     b"strength = strong ; strong | medium | weak\r\njoin_after_days = 1\r\n",
        "door.ini": b"; the door\n[door]\nidle_minutes = 0.05\nhonour_time_left = no\n",
        "bad-values.ini": b"[door]\nidle_minutes = -1\nhonour_time_left = 2\n[robot]\nnames = A,,B\n"
                          b"strength = mighty\njoin_after_days = 1e9\n",
        "unknown.ini": b"top = 1\n[sound]\nbeep = yes\n[robot]\ncolour = red\njust words\n",
        "indented.ini": b"[robot]\n   enabled = yes\n\tnames = x\n  continued\n",
        "long-line.ini": b"[robot]\nnames = " + b"x" * 400 + b"\nenabled = yes\n",
        "escapes.ini": b"[\x1b[2J]\n\x1b]0;t\x07 = \xff\n[robot]\nnames = \x1b[5mBlink\n",
        "empty.ini": b"",
    },
    "game_record": {
        "new.dat": record(status="w", slots=[slot("ALICE", day=33999), slot(), slot(), slot()]),
        "mid.dat": mid,
        "waiting.dat": waiting,
        "done.dat": done,
        "bad-status.dat": bad_status,
        "bad-board.dat": bad_board,
        "short.dat": mid[:300],
        "long.dat": mid + b"extra",
        # names that would act on a terminal, from a file written before
        # names were filtered at the door
        "escape-names.dat": record(slots=[slot("EVIL\x1b[2J", word="\x1b]0;x\x07", day=33999),
                                          slot("\x7f\xff\x9aB", day=33999), slot(), slot()]),
    },
    "game_scan": {
        # today 34000: 33992 is exactly 8 days old (purged), 33993 survives
        "mixed.bin": struct.pack("<H", 34000) + pack([
            (1, mid), (2, waiting), (3, done), (4, record(last=33992)), (5, record(last=33993)),
            (6, bad_status), (7, mid[:100]), (0, mid)]),
        "wrap.bin": struct.pack("<H", 3) + pack([(1, record(last=65530)), (2, record(last=0))]),
        "many.bin": struct.pack("<H", 34000) + pack([(n, mid) for n in range(1, 31)]),
    },
    "art": {
        "sample.bin": pack([(i, read(chr(ord("a") + i) + ".ans")) for i in range(26)] +
                           [(26, read("title.ans")), (27, read("scramble.ans")), (28, read("help.txt"))]),
        "big.bin": pack([(0, b"\x1b[41m" * 100), (26, b"T" * 2000), (27, b"B" * 5000)]),
        "ctrlz.bin": pack([(1, b"AB\x1aCD"), (26, b"\r\n\r\n\x1a"), (27, b"")]),
        "missing.bin": pack([(26, read("title.ans"))]),
        "help-pages.bin": pack([(28, b"line\r\n" * 60 + b"\xff\x1a after")]),
    },
    "dictionary": {
        "found.txt": b"CAT\nAA\nBB\nCAT\nDOG\nZEBRA\n",
        "missing.txt": b"CATS\nAA\nCAT\nDOG\n",
        "crlf.txt": b"DOG\r\nAA\r\nCAT\r\nDOG\r\n\x1aEEL\r\n",
        "unsorted.txt": b"MOO\nZZ\nAA\nMOO\nBB\n",
        "long-lines.txt": b"WORD\n" + b"A" * 300 + b"\nWORD\n" + b"Z" * 50 + b"\n",
        "empty.txt": b"X\n",
        "sample-head.txt": b"AARDVARK\n" + read("english.dic")[:4000],
    },
    "fame": {
        "two-games.txt": b"2026-03-09\t6\tAmerican English\t2\talice\t244\tdave\t251\tdave\r\n"
                         b"2026-03-10\t7\tBritish\t3\ta\t10\tb\t10\tc\t5\ta\tb\r\n",
        "bad-lines.txt": b"not a line\r\n2026-03-09\tx\tD\t2\ta\t1\tb\t2\tb\r\n\r\n2026-13-40\t1\tD\t9\r\n",
        "hostile-names.txt": b"2026-03-09\t1\tD\t2\tEVIL\x1b[2J\t10\t\xff\x07\t5\tEVIL\x1b[2J\r\n",
        "empty.txt": b"",
    },
    "word_graph": {
        # a list, then the nodes of a made-up graph (their hashes are made
        # to match by the target), then the root
        "empty-graph.bin": pack([(0, b"CAT\nDOG\n"), (1, b"\0\0\0\0"), (0, b"")]),
        "loop.bin": pack([(0, b"CAT\nDOG\n"), (1, struct.pack("<4I", 0x3ffffff | 1 << 26, 0, 0, 0)), (0, b"")]),
        "far-offsets.bin": pack([(0, b"AT\n"), (1, struct.pack("<3I", 1 | 1 << 19, 0xfffffff0, 7)), (0, b"")]),
        # then the long-word filter's bits: none set, some set
        "filter-empty.bin": pack([(0, b"CAT\nDOG\n"), (1, struct.pack("<4I", 0x3ffffff | 1 << 26, 0, 0, 0)), (0, b""),
                                  (0, b"\0")]),
        "filter-some.bin": pack([(0, b"AT\n"), (1, struct.pack("<3I", 1 | 1 << 19, 0xfffffff0, 7)), (0, b""),
                                 (0, b"\x5a" * 64)]),
    },
    "league_packet": {
        "ack-only.vlp": league_packet([], ack=3),
        "game.vlp": league_packet([(1, game_message(4, record(), b"ALICE@BETA Created Game 4\r\n"))]),
        "two-games.vlp": league_packet([(1, game_message(1, record(status="w"))), (1, game_message(2, record(status="c")))],
                                       first=7),
        "bad-game.vlp": league_packet([(1, game_message(0, bad_board)), (9, b"unknown kind")]),
        "other-league.vlp": league_packet([], league="OTHERNET"),
        "stranger.vlp": league_packet([(1, game_message(3, record()))], frm="ZED", address="99:1/9"),
        # a play, a join, an exchange of two tiles and a refusal of a move
        "moves.vlp": league_packet([(3, struct.pack("<H", 1) + text("BOB") + b"\4" + text("CAT") + b"\7\7A"
                                     + struct.pack("<h", 10)),
                                    (3, struct.pack("<H", 2) + text("BOB") + b"\1y"),
                                    (3, struct.pack("<H", 1) + text("BOB") + b"\5" + text("QZ")),
                                    (4, struct.pack("<H", 1) + text("BOB") + text("already moved today"))]),
        # BETA a day ahead of ALFA by what it saw of ALFA's last packet
        "clocks.vlp": league_packet([(1, game_message(4, record()))], clocks=(3981528000, 1, 86400 + 600)),
        "clocks-unseen.vlp": league_packet([], ack=1, clocks=(3981528000, 0, 0)),
    },
    "key_decoder": {
        "arrows.bin": b"\0\x1b[A\x1b[B\x1b[C\x1b[D\x1bOA\x1b[1;5A",
        "editing.bin": b"\3\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~\x1b[H\x1b[F",
        "enter.bin": b"\5a\r\nb\r\0c\nd\re\x7f",
        "telnet.bin": b"\1\xff\xfb\x01\xff\xfd\x03\xff\xfa\x18\x00XTERM\xff\xf0hi\xff\xff",
        "esc.bin": b"\2\x1bx\x1b\x1b[\x1b[999999999999A\x1b[?1049h",
        "noise.bin": b"\6\x1b[" + b"1" * 40 + b"~q",
    },
}

for target, files in seeds.items():
    d = os.path.join(HERE, "corpus", target)
    os.makedirs(d, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(d, name), "wb") as f:
            f.write(data)
print("corpus written", file=sys.stderr)
