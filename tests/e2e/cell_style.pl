#!/usr/bin/perl
# Reads a pane captured with escape sequences (tmux capture-pane -e -N) on
# standard input and prints the style of one cell: cell_style.pl COL ROW.
# Colours are the terminal's numbers (or "default", or "r,g,b"); flags
# follow when set: bold, blink, reverse, acs (the line-drawing set).
# The capture carries its state from row to row, so it is read from the top.
use strict;
use warnings;
binmode STDIN, ":utf8";  # a layer of perl-base itself, unlike the encoding modules

my ($want_col, $want_row) = @ARGV;
my %style = (fg => "default", bg => "default");

sub apply_sgr {
    my @p = split /[;:]/, shift;
    @p = (0) unless @p;
    while (@p) {
        my $n = shift @p;
        if    ($n == 0)                { %style = (fg => "default", bg => "default", acs => $style{acs}) }
        elsif ($n == 1)                { $style{bold} = 1 }
        elsif ($n == 22)               { delete $style{bold} }
        elsif ($n == 5)                { $style{blink} = 1 }
        elsif ($n == 25)               { delete $style{blink} }
        elsif ($n == 7)                { $style{reverse} = 1 }
        elsif ($n == 27)               { delete $style{reverse} }
        elsif ($n >= 30 && $n <= 37)   { $style{fg} = $n - 30 }
        elsif ($n >= 90 && $n <= 97)   { $style{fg} = $n - 90 + 8 }
        elsif ($n == 39)               { $style{fg} = "default" }
        elsif ($n >= 40 && $n <= 47)   { $style{bg} = $n - 40 }
        elsif ($n >= 100 && $n <= 107) { $style{bg} = $n - 100 + 8 }
        elsif ($n == 49)               { $style{bg} = "default" }
        elsif ($n == 38 || $n == 48) {
            my $kind  = shift @p;
            my $value = $kind == 5 ? shift @p : join(",", splice(@p, 0, 3));
            $style{ $n == 38 ? "fg" : "bg" } = $value;
        }
    }
}

my $row = 0;
while (my $text = <STDIN>) {
    ++$row;
    my $col = 0;
    while ($text =~ /\G(?:\e\[([0-9;:]*)m|\e\(([0B])|([\x0e\x0f])|\e\[[0-9;:?]*[A-Za-z]|\e.|(.))/gcs) {
        if    (defined $1) { apply_sgr($1) }
        elsif (defined $2) { $style{acs} = $2 eq "0" }
        elsif (defined $3) { $style{acs} = $3 eq "\x0e" }
        elsif (defined $4 && $4 ne "\n" && ++$col == $want_col && $row == $want_row) {
            print "fg=$style{fg} bg=$style{bg}",
                map({ $style{$_} ? " $_" : "" } qw(bold blink reverse acs)), "\n";
            exit 0;
        }
    }
}
print "no cell\n";
