<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l05_mg_filter" type="scene_resource">
		<geometry name="background" model="mg_filter_back" local="1 0 0 0 1 0 0 0 1 140 112 20"/>
		<geometry name="birth_top" model="mg_filter_chamber" local="1 0 0 0 1 0 0 0 1 512 513 -2"/>
		<geometry name="birth_bottom" model="mg_filter_chamber" local="1 0 0 0 1 0 0 0 1 512 256 -2"/>
		<geometry name="col_1" model="mg_filter_wall" visible="false" local="1 0 0 0 1 0 0 0 1 240 116 0"/>
		<geometry name="col_2" model="mg_filter_wall" visible="false" local="-1 0 0 0 -1 0 0 0 1 784 654 0"/>
		<geometry name="col_3" model="mg_filter_wall" visible="false" local="0 -1 0 1 0 0 0 0 1 276 654 0"/>
		<geometry name="col_4" model="mg_filter_wall" visible="false" local="0 1 0 -1 0 0 0 0 1 748 110 0"/>
		<geometry name="filter" model="mg_filter_gate" motion="mg_filter_run" local="1 0 0 0 1 0 0 0 1 250 384 -4">
			<add_motion name="run" first="0" last="1" length="1"/>
			<geometry name="col_1" model="mg_filter_plate" visible="false" local="1 0 0 0 1 0 0 0 1 -560 0 0"/>
			<geometry name="col_2" model="mg_filter_plate" visible="false" local="-1 0 0 0 -1 0 0 0 1 -40 0 0"/>
			<geometry name="col_3" model="mg_filter_plate" visible="false" local="1 0 0 0 1 0 0 0 1 40 0 0"/>
			<geometry name="col_4" model="mg_filter_plate" visible="false" local="-1 0 0 0 -1 0 0 0 1 560 0 0"/>
		</geometry>
		<geometry name="line_1" model="mg_filter_line" local="1 0 0 0 1 0 0 0 1 254 324 2"/>
		<geometry name="line_2" model="mg_filter_line" local="1 0 0 0 1 0 0 0 1 754 324 2"/>
		<text name="water_top" color="0.6 0.85 1 1" model="mg_counter" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 186 495 -2"/>
		<text name="water_bottom" color="0.6 0.85 1 1" model="mg_counter" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 186 215 -2"/>
		<text name="poison_top" color="0.6 1 0.5 1" model="mg_counter" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 770 495 -2"/>
		<text name="poison_bottom" color="0.6 1 0.5 1" model="mg_counter" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 770 215 -2"/>
		<geometry name="water_0" model="mg_filter_water" local="1 0 0 0 1 0 0 0 1 186 560 -2"/>
		<geometry name="poison_0" model="mg_filter_poison" local="1 0 0 0 1 0 0 0 1 770 560 -2"/>
		<geometry name="border" model="mg_frame" local="1 0 0 0 1 0 0 0 1 112 84 0">
			<button name="close" model="mg_close" local="1 0 0 0 1 0 0 0 1 752 556 -1"/>
			<button name="skip" model="mg_skip" local="1 0 0 0 1 0 0 0 1 640 -4 -1"/>
			<geometry name="skip_bar" model="mg_skip_bar" motion="grow" local="1 0 0 0 1 0 0 0 1 640 34 -1">
				<add_motion name="fill" first="0" last="1" length="20"/>
			</geometry>
			<text name="description" color="1 0.95 0.85 1" model="gp_tab" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 40 0 -1"/>
		</geometry>
	</resource>
</resources>
