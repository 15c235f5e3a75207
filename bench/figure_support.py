"""What the benchmark scripts share: a process's peak memory, and the table
they print their figures in, one row a figure with its median, its range
over the runs and its target."""
import statistics

def peak_kb(pid):
    """peak_kb: a running process's peak resident memory (VmHWM), in kB."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


HEADINGS = ["Figure", "Median", "Range", "Target"]


class FigureTable:
    def __init__(self):
        self.rows = []

    def add(self, label, values, show, target):
        """add puts a row for `values`, each shown by show(value)."""
        self.rows.append([label, show(statistics.median(values)),
                          f"{show(min(values))} .. {show(max(values))}", target])

    def print(self, title):
        widths = [max(len(r[i]) for r in self.rows + [HEADINGS]) for i in range(4)]

        def line(cells):
            return "| " + " | ".join(c.ljust(w) for c, w in zip(cells, widths)) + " |"
        print(title)
        print(line(HEADINGS))
        print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
        for r in self.rows:
            print(line(r))
