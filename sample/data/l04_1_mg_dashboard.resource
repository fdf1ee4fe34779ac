<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l04_1_mg_dashboard" type="scene_resource">
		<geometry name="background" model="mg_dashboard_back" local="1 0 0 0 1 0 0 0 1 140 112 20"/>
		<object name="cut_frame">
			<geometry name="part_final1" model="mg_dashboard_slot" link1="2,rl" local="1 0 0 0 1 0 0 0 1 290 516 10"/>
			<geometry name="part_final2" model="mg_dashboard_slot" link1="1,lr" link2="3,rl" local="1 0 0 0 1 0 0 0 1 430 516 10"/>
			<geometry name="part_final3" model="mg_dashboard_slot" link1="2,lr" link2="4,rl" local="1 0 0 0 1 0 0 0 1 570 516 10"/>
			<geometry name="part_final4" model="mg_dashboard_slot" link1="3,lr" local="1 0 0 0 1 0 0 0 1 710 516 10"/>
			<geometry name="part_place1" model="mg_dashboard_place" local="1 0 0 0 1 0 0 0 1 290 248 10"/>
			<geometry name="part_place2" model="mg_dashboard_place" local="1 0 0 0 1 0 0 0 1 430 248 10"/>
			<geometry name="part_place3" model="mg_dashboard_place" local="1 0 0 0 1 0 0 0 1 570 248 10"/>
			<geometry name="part_place4" model="mg_dashboard_place" local="1 0 0 0 1 0 0 0 1 710 248 10"/>
			<geometry name="part3" model="mg_dashboard_gauge_3" left="b1" right="c2" local="1 0 0 0 1 0 0 0 1 290 248 10"/>
			<geometry name="part4" model="mg_dashboard_gauge_4" left="f3" right="g0" local="1 0 0 0 1 0 0 0 1 430 248 10"/>
			<geometry name="part5" model="mg_dashboard_gauge_5" left="x0" right="a1" local="1 0 0 0 1 0 0 0 1 570 248 10"/>
			<geometry name="part6" model="mg_dashboard_gauge_6" left="d2" right="e3" local="1 0 0 0 1 0 0 0 1 710 248 10"/>
		</object>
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
