"""python3 -m blokka.dask SRC DST: the blokka command over a tree, on a Dask cluster."""

from __future__ import annotations

import argparse
import contextlib
import logging
import os
import sys

import blokka
from blokka.dask import reformat_tree

USAGE_STATUS = 64


class _Parser(argparse.ArgumentParser):
    def error(self, message):
        self.print_usage(sys.stderr)
        print(f"{self.prog}: {message}", file=sys.stderr)
        sys.exit(USAGE_STATUS)


def _parse(argv):
    parser = _Parser(prog="python3 -m blokka.dask",
                     description="Reformat every file under SRC into the same tree under DST.")
    parser.add_argument("src", metavar="SRC", help="folder or URL of the inputs")
    parser.add_argument("dst", metavar="DST", help="folder or URL of the outputs")
    parser.add_argument("--scheduler", metavar="ADDRESS",
                        help="the Dask scheduler to use; without it, a local cluster")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 1, metavar="N",
                        help="worker processes of the local cluster (default: one per processor)")
    parser.add_argument("-f", "--force", action="store_true", help="overwrite existing outputs")
    parser.add_argument("-u", "--unix", action="store_true",
                        help="LF line ends instead of CR LF, and one after the last line")
    parser.add_argument("--short", type=int, default=49, metavar="N",
                        help="a line of at most N characters is short (default 49)")
    parser.add_argument("--keep-long", action="store_true",
                        help="copy a line too long to reformat")
    parser.add_argument("--join-hyphens", action="store_true",
                        help="rejoin a word hyphenated at a line end inside a paragraph")
    parser.add_argument("-q", "--quiet", action="store_true", help="show no progress bar")
    parser.add_argument("-v", "--verbose", action="store_true",
                        help="name each file as it is done")
    parser.add_argument("--version", action="version", version=f"blokka {blokka.__version__}")
    args = parser.parse_args(argv)
    if args.jobs < 1:
        parser.error("-j N takes a number of at least 1")
    if not 1 <= args.short <= blokka.SHORT_LINE_MAX:
        parser.error(f"--short takes a number from 1 to {blokka.SHORT_LINE_MAX}")
    return args


def _start_local_cluster(workers: int):
    from distributed import LocalCluster

    # Workers are spawned, Dask's default: forked ones start a second sooner, but this process
    # already runs the scheduler's threads when they are made, and a fork copies whatever lock
    # one of them holds at that moment.
    # No dashboard; the scheduler's small HTTP server takes a free port on this machine alone,
    # where the default one may be taken by another cluster (with a warning).
    return LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                        dashboard_address=None,
                        scheduler_kwargs={"dashboard": False, "dashboard_address": "127.0.0.1:0"})


def main(argv=None) -> int:
    args = _parse(argv)
    from distributed import Client

    options = dict(short=args.short, keep_long=args.keep_long, join_hyphens=args.join_hyphens,
                   unix=args.unix)
    if args.scheduler:
        client = Client(args.scheduler)
        cluster = None
    else:
        cluster = _start_local_cluster(args.jobs)
        client = Client(cluster)
    progress = not args.quiet and sys.stderr.isatty()
    try:
        # Dask draws its bar on standard output; the command's bar and messages are on standard
        # error, and standard output stays empty.
        with contextlib.redirect_stdout(sys.stderr):
            summary = reformat_tree(client, args.src, args.dst, force=args.force,
                                    progress=progress, **options)
    finally:
        # The bar's feed on the scheduler notices its closed connection only at its next
        # tick; a cluster stopped before then logs the cancelled feed as an error. Nothing of
        # the batch is lost then, so the stop is quiet.
        quiet = logging.getLogger("distributed").level
        logging.getLogger("distributed").setLevel(logging.CRITICAL)
        client.close()
        if cluster is not None:
            cluster.close()
        logging.getLogger("distributed").setLevel(quiet)
    # In name order, as the command prints its inputs' messages whatever their order of work.
    for path, message, status in summary.reports:
        if status != 0 or args.verbose:
            print(f"blokka: {path}: {message}", file=sys.stderr)
    failed = len(summary.failures)
    print(f"blokka: {summary.done} files done ({summary.bytes} bytes), {failed} failed.",
          file=sys.stderr)
    return summary.status


if __name__ == "__main__":
    sys.exit(main())
