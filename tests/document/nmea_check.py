"""Independent reader of an NMEA export: every line must parse with pynmea2 and pass its
checksum; prints one line per GGA sentence with latitude and longitude in degrees and
one per RMC with its status."""
import sys

import pynmea2

with open(sys.argv[1], newline="") as f:
    data = f.read()
if data and not data.endswith("\r\n"):
    sys.exit("no CR LF at the end")
for line in data.split("\r\n"):
    if not line:
        continue
    msg = pynmea2.parse(line, check=True)
    if msg.sentence_type == "GGA":
        print("GGA %.6f %.6f %s" % (msg.latitude, msg.longitude, msg.timestamp.isoformat()))
    elif msg.sentence_type == "RMC":
        print("RMC %s %s" % (msg.status, msg.datestamp.isoformat()))
    elif msg.sentence_type == "VTG":
        print("VTG %s" % msg.spd_over_grnd_kmph)
