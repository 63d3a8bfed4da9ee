#!/usr/bin/env python3
"""Writes a race card of RACES races, 1 to 13 horses each, to standard output.

The same seed gives the same card. Every race has its own date, track and race
number; names and ratings are what the race form takes (a few names need
quotes or the formula guard), so that every row is one korvant reads.
Usage: bench/make_card.py RACES [SEED] > card.csv
"""
import datetime
import random
import sys

TRACKS = ["Santa Anita Park", "Hollywood Park", "Aqueduct", "Belmont Park", "Del Mar",
          "Churchill Downs", "Keeneland", "Saratoga"]
SYLLABLES = ["Thun", "der", "Road", "Lady", "Gold", "en", "Har", "bor", "Kid", "Mis", "ty",
             "Riv", "er", "Queen", "Sil", "ver", "Wind", "Star", "Dust", "Moon"]
RACES_A_DAY = 12
HEADER = ("date,track,race,horse,stretch_drive,last_3_races,class,money_won,last_raced,"
          "expert_selection,jockey,age")


def horse_name(rng):
    name = "".join(rng.choice(SYLLABLES) for _ in range(rng.randint(1, 3)))
    name = name[:14] + (" " + rng.choice("ABCDEFG") if rng.random() < 0.3 else "")
    if rng.random() < 0.02:
        return '"' + name[:12] + ', Jr"'  # a comma: the cell is quoted
    if rng.random() < 0.01:
        return "'-" + name[:15]  # a leading minus: the formula guard
    return name[:17]


def main():
    races = int(sys.argv[1])
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 1991)
    start = datetime.date(1980, 1, 1)
    out = sys.stdout
    out.write(HEADER + "\r\n")
    for k in range(races):
        day, number = divmod(k, RACES_A_DAY * len(TRACKS))
        track = TRACKS[number // RACES_A_DAY]
        date = (start + datetime.timedelta(days=day)).strftime("%m/%d/%y")
        race = "%02d" % (number % RACES_A_DAY + 1)
        for _ in range(rng.randint(1, 13)):
            ratings = ",".join(str(rng.randint(-9, 99) if rng.random() < 0.05 else
                                   rng.randint(0, 15)) for _ in range(8))
            out.write("%s,%s,%s,%s,%s\r\n" % (date, track, race, horse_name(rng), ratings))


if __name__ == "__main__":
    main()
