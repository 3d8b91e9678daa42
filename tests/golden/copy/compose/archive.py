"""What the archive holds after importing generated media, worked out from
the generator's manifests by the import rules: the registered volumes and
the rows of the reports list.

Import rules used:
- the device code stays when it is 1, 3, 4, 9 or 12 and above, else 0; it is
  every volume's `flags`;
- earlier volumes come from the history file (state 0 stored as 1), the
  medium's own volume from its current-volume file; a volume already
  registered keeps its row, except that a state 2 reported for it with the
  same first number turns the stored state to 2;
- a volume's `datefrom` is stored as its local date;
- a report row is written for a daily report (subtype 0), an administrative
  document with VAT rates (1), one that starts with a continuation record,
  i.e. a RAM reset (2), and one whose printed text names
  "AKTUALNA WALUTA EWIDENCYJNA" (3); its time `data` is the document's last
  time stamp; its printed text is the document's non-empty text lines, each
  followed by LF;
- the reports list is ordered by `data`.
"""

from textlib import medium_time


def filtered_code(code):
    return code if code in (1, 3, 4, 9) or code >= 12 else 0


def stored_date(seconds):
    return medium_time(seconds).strftime("%Y-%m-%d")


def register(manifests):
    """-> (volumes, rows, uniqnum) of one register imported from the media in
    order."""
    volumes = {}
    rows = []
    uniqnum = None
    for m in manifests:
        if uniqnum is None:
            uniqnum = m["unique_number"]
        assert m["unique_number"] == uniqnum, "media of one register only"
        code = filtered_code(m["device_code"])
        own = [dict(h, isclosed=h["state"] or 1) for h in m["history"]]
        own.append(dict(m["current_volume"], isclosed=m["current_volume"]["state"]))
        for v in own:
            vid = v["number"]
            if vid not in volumes:
                volumes[vid] = {"volumeid": vid, "numfrom": v["numfrom"], "numto": v["numto"],
                                "isclosed": v["isclosed"], "datefrom": stored_date(v["datefrom"]), "flags": code}
            elif v["isclosed"] == 2 and volumes[vid]["isclosed"] != 2 and volumes[vid]["numfrom"] == v["numfrom"]:
                volumes[vid]["isclosed"] = 2
        volume_id = m["current_volume"]["number"]
        for f in m["files"]:
            if f["role"] != "day":
                continue
            for d in f["documents"]:
                row = {"volumeid": volume_id, "docnumber": d["number"], "data": d["time_text"],
                       "rectxt": "".join(line + "\n" for line in d["text_lines"] if line),
                       "kind": d["kind"]}
                if d["type"] == 3:
                    row.update(doctype=3, subtype=0, summary=summary_of(d))
                elif d["type"] == 0 and d.get("rates") is not None:
                    row.update(doctype=0, subtype=1, rates=d["rates"])
                elif d["type"] == 0 and d["first_record"] == "G":
                    row.update(doctype=0, subtype=2)
                elif d["type"] == 0 and any("AKTUALNA WALUTA EWIDENCYJNA" in x for x in d["text_lines"]):
                    row.update(doctype=0, subtype=3)
                else:
                    continue
                rows.append(row)
    rows.sort(key=lambda r: r["data"])
    times = [r["data"] for r in rows]
    assert len(set(times)) == len(times), "two reports rows with one time: their order would be open"
    return sorted(volumes.values(), key=lambda v: v["volumeid"]), rows, uniqnum


def summary_of(d):
    s = d.get("summary")
    if s is None:
        return None  # no summary record: the stored text is empty and does not parse
    return {"number": s["number"], "time": s["time"], "currency": s["currency"], "rates": s["rates"],
            "BI": s["BI"], "FV": s["FV"], "PX": s["PX"], "CH": s["CH"], "FA": s["FA"], "FX": s["FX"],
            "MO": s["MO"], "TX": s["TX"], "QU": s["QU"], "PA": s["PA"], "RC": s["RC"], "TT": s["TT"],
            "TW": s["TW"]}


def list_rows(rows, request):
    """The reports list as the page fills it for the request's filters."""
    lst = request["list"]
    out = []
    for r in rows:
        if lst["subtype"] != -1 and r["subtype"] != lst["subtype"]:
            continue
        if lst["volume"] != -1 and r["volumeid"] != lst["volume"]:
            continue
        if lst["numbers"] is not None and not lst["numbers"][0] <= r["docnumber"] <= lst["numbers"][1]:
            continue
        if lst["dates"] is not None and not lst["dates"][0] <= r["data"][:10] <= lst["dates"][1]:
            continue
        out.append(r)
    return out
